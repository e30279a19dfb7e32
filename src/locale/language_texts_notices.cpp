// The menu's notices of what failed away from the player's eyes: a new
// player the server would not make, a move refused after its game was left.
#include <array>

#include "locale/language_texts.h"

namespace {

constexpr std::array kNoticeRows = {
    LanguageRow{"menu_notice_close", "Гаразд", "Хорошо", "OK"},
    // "setPlayerName" refused: too many new players from one network address.
    LanguageRow{"new_player_refused_title", "ГРАВЦЯ НЕ СТВОРЕНО", "ИГРОК НЕ СОЗДАН", "NO NEW PLAYER YET"},
    LanguageRow{"new_player_refused_text", "З вашої мережевої адреси за останню годину створено забагато нових гравців.",
                "С вашего сетевого адреса за последний час создано слишком много новых игроков.",
                "Too many new players have been made from your network address in the last hour."},
    // {0}: whole minutes, at least 1.
    LanguageRow{"new_player_retry_in", "Спробуйте ще раз за {0} хв.", "Попробуйте ещё раз через {0} мин.",
                "Please try again in {0} min."},
    LanguageRow{"new_player_retry_later", "Спробуйте ще раз пізніше.", "Попробуйте ещё раз позже.",
                "Please try again later."},
    // A save refused after the player left its game; {0}: the opponent's name.
    LanguageRow{"menu_save_refused_game", "Гра з {0}", "Игра с {0}", "The game with {0}"},
    LanguageRow{"menu_save_refused_new_game", "Нова гра", "Новая игра", "Your new game"},
    LanguageRow{"menu_save_refused_open", "Відкрийте гру, щоб побачити, як вона стоїть, і зробіть хід ще раз.",
                "Откройте игру, чтобы увидеть, как она стоит, и сделайте ход ещё раз.",
                "Open the game to see where it stands and make your move again."},
    LanguageRow{"menu_save_refused_not_created", "Гру не створено: почніть нову гру.",
                "Игра не создана: начните новую игру.", "The game was not created: start a new game."},
};

}  // namespace

std::span<const LanguageRow> noticeTexts() { return kNoticeRows; }
