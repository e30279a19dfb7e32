// The Internet game's messages on the game screen: a refused move and its
// reason, the result of a finished game, the opponent's exchange or skip.
#include <array>

#include "locale/language_texts.h"

namespace {

constexpr std::array kOnlineRows = {
    // A save the server refused; the reason follows on its own line.
    LanguageRow{"game_save_refused", "ХІД НЕ ПРИЙНЯТО", "ХОД НЕ ПРИНЯТ", "YOUR MOVE WAS NOT ACCEPTED"},
    LanguageRow{"game_save_refused_illegal", "Сервер не визнав цей хід за правилами гри.",
                "Сервер не признал этот ход по правилам игры.", "The server found the move against the rules."},
    LanguageRow{"game_save_refused_words", "Слів немає в словнику: {0}", "Слов нет в словаре: {0}",
                "Not in the dictionary: {0}"},
    LanguageRow{"game_save_refused_not_your_turn", "Зараз не ваш хід.", "Сейчас не ваш ход.", "It is not your turn."},
    LanguageRow{"game_save_refused_game_over", "Гру вже завершено.", "Игра уже завершена.",
                "The game has already ended."},
    LanguageRow{"game_save_refused_turn_taken", "Цей хід уже зроблено.", "Этот ход уже сделан.",
                "This turn has already been made."},
    LanguageRow{"game_save_refused_sessions", "У вас забагато незавершених ігор.",
                "У вас слишком много незавершённых игр.", "You have too many games running."},
    LanguageRow{"game_save_refused_try_again", "Сервер не зміг зберегти хід. Спробуйте ще раз.",
                "Сервер не смог сохранить ход. Попробуйте ещё раз.",
                "The server could not store the move. Please try again."},
    LanguageRow{"game_save_refused_no_game", "Гру не знайдено.", "Игра не найдена.", "The game was not found."},

    // The result of a finished game; the final scores follow.
    LanguageRow{"game_result_you_won", "ВИ ПЕРЕМОГЛИ!", "ВЫ ПОБЕДИЛИ!", "YOU WON!"},
    LanguageRow{"game_result_player_won", "ПЕРЕМОГА: {0}", "ПОБЕДА: {0}", "{0} WON"},
    LanguageRow{"game_result_draw", "НІЧИЯ", "НИЧЬЯ", "A DRAW"},

    // The opponent's turn as it comes in.
    LanguageRow{"game_opponent_skipped", "{0} пропускає хід", "{0} пропускает ход", "{0} skipped a turn"},
    LanguageRow{"game_opponent_swapped", "{0} обмінює літери", "{0} меняет буквы", "{0} exchanged letters"},
};

}  // namespace

std::span<const LanguageRow> onlineTexts() { return kOnlineRows; }
