// One-device games: the hand-off cover between turns and its switch in the
// settings.
#include <array>

#include "locale/language_texts.h"

namespace {

constexpr std::array kHandOffRows = {
    // The card's title is the turn banner's ("PLAYER 2 TURN"); these lines go under it.
    LanguageRow{"game_handoff_pass", "Передайте пристрій гравцю {0}.", "Передайте устройство игроку {0}.",
                "Pass the device to player {0}."},
    LanguageRow{"game_handoff_tap", "Торкніться, щоб побачити свої літери", "Коснитесь, чтобы увидеть свои буквы",
                "Tap to see your letters"},
    LanguageRow{"settings_turn_off_handoff", "Вимкнути екран передачі ходу", "Отключить экран передачи хода",
                "Turn off the hand-off screen"},
};

}  // namespace

std::span<const LanguageRow> handOffTexts() { return kHandOffRows; }
