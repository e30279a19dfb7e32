#pragma once
// Audio and log that remember what they were given.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

namespace platform::twin {

class RecordingAudio final : public Audio {
 public:
  void playOnce(const std::string& clip) override { played_.push_back(clip); }
  // Clamped to 0 through 1: 1.5 is stored as 1 and -0.2 as 0.
  void setMasterVolume(float volume) override { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  float masterVolume() const override { return volume_; }
  const std::vector<std::string>& played() const { return played_; }
  // Forgets the clips but keeps the volume.
  void clear() { played_.clear(); }

 private:
  std::vector<std::string> played_;
  float volume_ = 1;
};

class RecordingLog final : public Log {
 public:
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool enabled() const override { return enabled_; }
  void line(std::string_view text) override {
    // Lines given while disabled are dropped, not held back for later.
    if (enabled_) lines_.emplace_back(text);
  }
  const std::vector<std::string>& lines() const { return lines_; }
  // Matches a whole line exactly; part of a line is not found.
  bool contains(std::string_view text) const {
    for (const auto& l : lines_)
      if (l == text) return true;
    return false;
  }
  void clear() { lines_.clear(); }

 private:
  bool enabled_ = true;
  std::vector<std::string> lines_;
};

}  // namespace platform::twin
