/*
 * Checks four sound effects against a recording audio that lists clip names in the order played,
 * and checks which controller the static pointer holds.
 */
#include "board/sound_controller.h"

#include <gtest/gtest.h>

#include "platform/twin/recorders.h"

namespace {

TEST(SoundControllerTest, EachEffectPlaysItsClipAndEffectsOverlap) {
  platform::twin::RecordingAudio audio;
  board::SoundController sounds(audio);
  ASSERT_EQ(board::SoundController::data, &sounds);
  sounds.playTap();
  sounds.playApply();
  sounds.playTap();  // a second tap while the first still plays is not dropped
  sounds.playFinish();
  sounds.playChatMessage();
  EXPECT_EQ(audio.played(), (std::vector<std::string>{"tap", "apply", "tap", "finish", "chat_message"}));
}

TEST(SoundControllerTest, TheFirstPlayerStaysTheOneInstance) {
  platform::twin::RecordingAudio audio;
  board::SoundController first(audio);
  {
    // This one dies at the end of the inner scope, so the pointer is checked during and after its
    // life.
    board::SoundController second(audio);
    EXPECT_EQ(board::SoundController::data, &first);
  }
  EXPECT_EQ(board::SoundController::data, &first);
}

}  // namespace
