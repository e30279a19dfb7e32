/*
 * Keeps the static pointer on the first controller made, until that controller is destroyed.
 */
#include "board/sound_controller.h"

namespace board {

SoundController* SoundController::data = nullptr;

SoundController::SoundController(platform::Audio& audio) : soundSource(&audio) {
  if (!data) data = this;
}

SoundController::~SoundController() {
  if (data == this) data = nullptr;
}

}  // namespace board
