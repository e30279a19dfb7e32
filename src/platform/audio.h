#pragma once
// Sound effects by clip name ("tap", "apply", ...), each played once; effects overlap.
#include <string>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void playOnce(const std::string& clip) = 0;
  virtual void setMasterVolume(float volume) = 0;  // 0..1
  virtual float masterVolume() const = 0;
};

class SilentAudio final : public Audio {
 public:
  void playOnce(const std::string&) override {}
  void setMasterVolume(float volume) override { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  float masterVolume() const override { return volume_; }

 private:
  float volume_ = 1;
};

}  // namespace platform
