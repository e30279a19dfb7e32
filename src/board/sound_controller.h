#pragma once
// The game screen's one sound player with its four effects. Effects overlap:
// a new one never cuts one still playing.
#include <string>

#include "platform/audio.h"

namespace board {

class SoundController {
 public:
  // Registers itself as data while it lives (the game scene makes one).
  explicit SoundController(platform::Audio& audio);
  ~SoundController();
  SoundController(const SoundController&) = delete;
  SoundController& operator=(const SoundController&) = delete;

  static SoundController* data;

  // Clip names of the scene's sounds (assets/sounds/<name>.wav).
  std::string tap = "tap";
  std::string apply = "apply";
  std::string finish = "finish";
  std::string chatMessage = "chat_message";

  void playTap() { soundSource->playOnce(tap); }
  void playApply() { soundSource->playOnce(apply); }
  void playFinish() { soundSource->playOnce(finish); }
  void playChatMessage() { soundSource->playOnce(chatMessage); }

  platform::Audio* soundSource;
};

}  // namespace board
