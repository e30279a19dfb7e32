// What a screen reader says: the names of the icon buttons (looked up by the
// scene files through their "access_" keys), and the parts the game screen
// builds the names of its cells, tiles and seats from.
#include <array>

#include "locale/language_texts.h"

namespace {

// The columns are key, ua, ru, en. All four are string views, so two swapped languages still
// compile. The array takes its size from the rows, so adding one needs no count. The texts of a
// row must use the same placeholders with the same meaning, since the caller passes the same
// values whatever the language: access_joker_as takes one value, while access_tile, access_on_cell
// and access_seat take two. In access_tile and access_seat the number follows a colon, so "points:
// 1" and "points: 5" both read correctly without plural forms.
constexpr std::array kAccessRows = {
    // Icon buttons.
    LanguageRow{"access_close", "Закрити", "Закрыть", "Close"},
    LanguageRow{"access_stats", "Статистика", "Статистика", "Statistics"},
    LanguageRow{"access_history", "Історія ігор", "История игр", "Games history"},
    LanguageRow{"access_ratings", "Рейтинг", "Рейтинг", "Ratings"},
    LanguageRow{"access_settings", "Налаштування", "Настройки", "Settings"},
    LanguageRow{"access_help", "Довідка", "Справка", "Help"},
    LanguageRow{"access_game_menu", "Меню гри", "Меню игры", "Game menu"},
    LanguageRow{"access_home", "До головного меню", "В главное меню", "To the main menu"},
    LanguageRow{"access_swap", "Обміняти літери", "Обменять буквы", "Exchange letters"},
    LanguageRow{"access_shuffle", "Перемішати літери", "Перемешать буквы", "Shuffle the rack"},
    LanguageRow{"access_recall", "Повернути літери на стійку", "Вернуть буквы на подставку",
                "Take the letters back to the rack"},
    LanguageRow{"access_apply", "Зробити хід", "Сделать ход", "Play the move"},
    LanguageRow{"access_hint", "Підказка", "Подсказка", "Hint"},
    LanguageRow{"access_send", "Надіслати", "Отправить", "Send"},
    LanguageRow{"access_report", "Поскаржитися на повідомлення", "Пожаловаться на сообщение", "Report the message"},
    LanguageRow{"access_swap_confirm", "Обміняти вибрані літери", "Обменять выбранные буквы",
                "Exchange the chosen letters"},
    LanguageRow{"access_cancel", "Скасувати", "Отменить", "Cancel"},
    LanguageRow{"access_players_fewer", "Менше гравців", "Меньше игроков", "Fewer players"},
    LanguageRow{"access_players_more", "Більше гравців", "Больше игроков", "More players"},
    LanguageRow{"access_hints_fewer", "Менше підказок", "Меньше подсказок", "Fewer hints"},
    LanguageRow{"access_hints_more", "Більше підказок", "Больше подсказок", "More hints"},
    LanguageRow{"access_start_game", "Почати гру", "Начать игру", "Start the game"},
    LanguageRow{"access_restart", "Нова гра", "Новая игра", "New game"},
    LanguageRow{"access_review", "Розбір гри", "Разбор игры", "Review the game"},
    LanguageRow{"access_unseen", "показати невідомі фішки", "показать неизвестные фишки", "show the unseen tiles"},
    LanguageRow{"access_avatars", "Вибрати аватар", "Выбрать аватар", "Choose your avatar"},
    LanguageRow{"access_avatar", "Аватар", "Аватар", "Avatar"},
    LanguageRow{"access_player_details", "Дані гравця", "Данные игрока", "Player details"},
    LanguageRow{"access_language_ua", "Українська мова", "Украинский язык", "Ukrainian language"},
    LanguageRow{"access_language_ru", "Російська мова", "Русский язык", "Russian language"},
    LanguageRow{"access_language_en", "Англійська мова", "Английский язык", "English language"},

    // The board, the rack and the score line: "H8, triple word, А, points: 1".
    LanguageRow{"access_premium_word3", "потрійне слово", "утроение слова", "triple word"},
    LanguageRow{"access_premium_word2", "подвійне слово", "удвоение слова", "double word"},
    LanguageRow{"access_premium_letter3", "потрійна літера", "утроение буквы", "triple letter"},
    LanguageRow{"access_premium_letter2", "подвійна літера", "удвоение буквы", "double letter"},
    LanguageRow{"access_centre", "центр", "центр", "centre"},
    LanguageRow{"access_empty", "порожня", "пустая", "empty"},
    LanguageRow{"access_tile", "{0}, очок: {1}", "{0}, очков: {1}", "{0}, points: {1}"},
    LanguageRow{"access_joker", "джокер", "джокер", "joker"},
    LanguageRow{"access_joker_as", "джокер, літера {0}", "джокер, буква {0}", "joker as {0}"},
    LanguageRow{"access_laid_now", "покладено в цьому ході", "выложено в этом ходу", "laid this turn"},
    LanguageRow{"access_on_cell", "{0}, клітинка {1}", "{0}, клетка {1}", "{0}, on {1}"},
    LanguageRow{"access_rack_tile", "Літера на стійці", "Буква на подставке", "Letter on the rack"},
    LanguageRow{"access_swap_marked", "вибрано для обміну", "выбрано для обмена", "chosen for the exchange"},
    LanguageRow{"access_seat", "{0}, очок: {1}", "{0}, очков: {1}", "{0}, points: {1}"},
    LanguageRow{"access_seat_to_move", "зараз хід цього гравця", "сейчас ход этого игрока", "this player's turn"},
};

}  // namespace

// The span refers to a constexpr array at namespace scope, which lives as long as the program, so
// the caller may keep it and has nothing to free. The array is initialised at compile time and can
// be read even while other static objects are still being constructed. Its name is local to this
// source, so the rows reach the table only through this call in the constructor of Language, which
// copies each key and text into its own strings. A key repeated here or in another group makes
// that constructor throw.
std::span<const LanguageRow> accessTexts() { return kAccessRows; }
