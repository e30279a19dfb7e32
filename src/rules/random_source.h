#pragma once
// Where the bag takes its randomness. The app seeds from a non-deterministic
// source at launch; tests and self-play pass a seeded generator.
#include <cstddef>
#include <cstdint>
#include <random>

namespace rules {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly chosen integer in [0, bound); bound is at least 1.
  virtual std::size_t below(std::size_t bound) = 0;
};

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  std::size_t below(std::size_t bound) override {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

// Seeded from std::random_device, so no two launches deal the same racks.
class DeviceSeededRandom final : public RandomSource {
 public:
  DeviceSeededRandom() : engine_(seedFromDevice()) {}
  std::size_t below(std::size_t bound) override {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
  }

 private:
  static std::seed_seq::result_type seedFromDevice() {
    std::random_device device;
    return device();
  }
  std::mt19937_64 engine_;
};

}  // namespace rules
