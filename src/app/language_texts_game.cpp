// The game screen: turn banners, move errors, confirmations, its menu, the
// dictionary and meanings panels and the turn history.
#include <array>

#include "app/language_texts.h"

namespace {

// Each row is a key followed by the Ukrainian, Russian and English texts, in that order; swapping
// two columns would still compile. The array takes its length from the rows, so adding one needs
// no count changed, but each entry must be a LanguageRow for the type to be deduced. {0} and {1}
// mark values filled in later and have to appear in all three texts of a row: with "CAT" and 5,
// timeline_item_turn_log reads "Added CAT for 5 points.", both values inside the green colour
// tags. Rows without marks may still be joined to a word or number, as the notes beside them say.
constexpr std::array kRows = {
    // Dictionary and meanings panels; the found/not found texts follow the word.
    LanguageRow{"dictionary_dialog_found", "є в словнику", "есть в словаре", "is in the dictionary"},
    LanguageRow{"dictionary_dialog_not_found", "немає в словнику", "нет в словаре", "is not in the dictionary"},
    LanguageRow{"dictionary_dialog_words_in_dict", "слів у словнику", "слов в словаре", "words in the dictionary"},
    LanguageRow{"dictionary_dialog_sending", "Надсилаємо...", "Отправляем...", "Sending..."},
    LanguageRow{"dictionary_dialog_sent_success", "Дякуємо! Вашу пропозицію надіслано.",
                "Спасибо! Ваше предложение отправлено.", "Thank you! Your proposal has been sent."},
    LanguageRow{"meanings_dialog_no_words", "На полі ще немає слів зі значеннями.",
                "На поле пока нет слов со значениями.", "There are no words with meanings on the board yet."},
    LanguageRow{"meanings_dialog_content_start", "Значення слів на полі:", "Значения слов на поле:",
                "Meanings of the words on the board:"},
    LanguageRow{"meanings_dialog_plural", "множина", "мн. число", "plural"},
    LanguageRow{"meanings_dialog_geo", "географічна назва", "географическое название", "geographical name"},
    LanguageRow{"meanings_dialog_proper", "власна назва", "имя собственное", "proper name"},
    LanguageRow{"meanings_dialog_caress", "пестливе", "ласкательное", "diminutive"},

    // Turn history.
    LanguageRow{"timeline_item_swap", "Обмін літер", "Обмен букв", "Letters exchanged"},
    LanguageRow{"timeline_item_skip", "Хід пропущено", "Ход пропущен", "Turn skipped"},
    LanguageRow{"timeline_item_giveup", "Гравець здався", "Игрок сдался", "Gave up"},
    LanguageRow{"timeline_item_gameover", "Гру завершено", "Игра окончена", "Game over"},
    LanguageRow{"timeline_item_timeout", "Час на хід вичерпано", "Время на ход истекло", "Time for the turn ran out"},
    LanguageRow{"timeline_item_turn_log", "Додано <color=green>{0}</color> за <color=green>{1}</color> оч.",
                "Добавлено <color=green>{0}</color> за <color=green>{1}</color> оч.",
                "Added <color=green>{0}</color> for <color=green>{1}</color> points."},

    // Turns.
    LanguageRow{"game_opponents_turn",
                "Хід суперника.\nЯкщо суперник не зробить хід протягом {0}, гра автоматично завершиться вашою перемогою.",
                "Ход соперника.\nЕсли соперник не сделает ход в течение {0}, игра автоматически завершится вашей победой.",
                "Opponent's turn.\nIf he doesn't respond within {0}, the game will automatically end with a victory."},
    LanguageRow{"game_preapply_info", "Перевірку за словником пройдено! Застосувати «{0}» за {1} оч.?",
                "Проверка по словарю пройдена! Применить «{0}» за {1} оч.?",
                "Dictionary check is successful! Apply \"{0}\" for {1} points?"},
    LanguageRow{"game_error_letters_joined", "ЛІТЕРИ МАЮТЬ БУТИ З'ЄДНАНІ", "БУКВЫ ДОЛЖНЫ БЫТЬ СОЕДИНЕНЫ",
                "LETTERS MUST BE CONNECTED"},
    LanguageRow{"game_error_first_word_center", "ПЕРШЕ СЛОВО МАЄ ПРОХОДИТИ ЧЕРЕЗ ЦЕНТРАЛЬНУ КЛІТИНКУ",
                "ПЕРВОЕ СЛОВО ДОЛЖНО ПРОХОДИТЬ ЧЕРЕЗ ЦЕНТРАЛЬНУЮ КЛЕТКУ", "THE FIRST WORD MUST CROSS THE CENTRAL CELL"},
    LanguageRow{"game_error_one_line", "ЛІТЕРИ МАЮТЬ БУТИ В ОДНІЙ ЛІНІЇ", "БУКВЫ ДОЛЖНЫ БЫТЬ НА ОДНОЙ ЛИНИИ",
                "LETTERS SHOULD BE ONE LINE"},
    LanguageRow{"game_error_gaps", "МІЖ ЛІТЕРАМИ НЕ МАЄ БУТИ ПРОПУСКІВ", "МЕЖДУ БУКВАМИ НЕ ДОЛЖНО БЫТЬ ПРОПУСКОВ",
                "LETTERS MUST NOT HAVE SPACES"},
    LanguageRow{"game_error_connection_words", "НЕМАЄ ЗВ'ЯЗКУ З ПОПЕРЕДНІМИ СЛОВАМИ",
                "НЕТ СВЯЗИ С ПРЕДЫДУЩИМИ СЛОВАМИ", "NO CONNECTION WITH PREVIOUS WORDS"},
    LanguageRow{"game_error_no_more_letters", "НЕДОСТАТНЬО ЛІТЕР", "НЕДОСТАТОЧНО БУКВ", "NOT ENOUGH LETTERS"},
    LanguageRow{"game_error_place_letters", "СПОЧАТКУ ВИКЛАДІТЬ ЛІТЕРИ", "СНАЧАЛА ВЫЛОЖИТЕ БУКВЫ",
                "YOU HAVE TO PLACE LETTERS FIRST"},
    LanguageRow{"game_error_last_turn", "У СУПЕРНИКА БІЛЬШЕ НЕМАЄ ЛІТЕР. ЦЕ ВАШ ОСТАННІЙ ШАНС",
                "У СОПЕРНИКА БОЛЬШЕ НЕТ БУКВ. ЭТО ВАШ ПОСЛЕДНИЙ ШАНС",
                "OPPONENT HAS NO LETTERS ANYMORE. THIS IS THE LAST CHANCE"},
    // Followed by a colon and the unknown words.
    LanguageRow{"game_error_word_not_found", "СЛОВА НЕМАЄ В СЛОВНИКУ", "СЛОВА НЕТ В СЛОВАРЕ",
                "WORD NOT FOUND IN THE DICTIONARY"},
    // Follows the rejected words in the proposal field.
    LanguageRow{"game_propose_to_add", "(прошу додати до словника)", "(прошу добавить в словарь)",
                "(please add to the dictionary)"},
    // Follows the number of letters in the bag.
    LanguageRow{"game_letters_left", "у мішечку", "в мешочке", "in the bag"},
    // Followed by a blank and the end date.
    LanguageRow{"game_ended", "Гру завершено", "Игра завершена", "The game is finished"},
    LanguageRow{"game_player_turn_local", "ХІД ГРАВЦЯ {0}", "ХОД ИГРОКА {0}", "PLAYER {0} TURN"},
    LanguageRow{"game_player_turn", "ХОДИТЬ {0}", "ХОДИТ {0}", "{0}'S TURN"},
    LanguageRow{"game_confirm_skip", "Ви впевнені, що хочете пропустити хід?", "Вы уверены, что хотите пропустить ход?",
                "Are you sure you want to skip turn?"},
    LanguageRow{"game_confirm_giveup", "Здатися?", "Сдаться?", "Give up?"},
    LanguageRow{"game_player_wins", "ПЕРЕМІГ ГРАВЕЦЬ {0}!", "ПОБЕДИЛ ИГРОК {0}!", "PLAYER {0} WINS!"},

    // Labels of the game screen.
    LanguageRow{"game_back_to_menu", "До меню", "В меню", "Back to menu"},
    // One letter before the player's number: "Г1", "И1", "P1".
    LanguageRow{"game_local_player_short", "Г", "И", "P"},
    LanguageRow{"game_swap_text", "Оберіть літери, які хочете обміняти", "Выберите буквы, которые хотите обменять",
                "Choose the letters you want to exchange"},
    LanguageRow{"game_swap_tip", "Обмін літер забирає ваш хід.", "На обмен букв уходит ваш ход.",
                "Exchanging letters uses up your turn."},
    LanguageRow{"game_propose_btn", "Запропонувати", "Предложить", "Propose"},
    LanguageRow{"game_main_menu", "Головне меню", "Главное меню", "Main menu"},
    LanguageRow{"game_menu_history", "Історія ходів", "История ходов", "Turn history"},
    LanguageRow{"game_menu_chat", "Чат", "Чат", "Chat"},
    LanguageRow{"game_menu_meanings", "Значення слів", "Значения слов", "Word meanings"},
    LanguageRow{"game_menu_vocabulary", "Словник", "Словарь", "Dictionary"},
    LanguageRow{"game_menu_skip", "Пропустити хід", "Пропустить ход", "Skip turn"},
    LanguageRow{"game_menu_giveup", "Здатися", "Сдаться", "Give up"},
    LanguageRow{"game_vocabulary_wordcheck", "Перевірте слово за словником", "Проверьте слово по словарю",
                "Check a word in the dictionary"},
    LanguageRow{"game_vocabulary_wordcheck_check", "Перевірити", "Проверить", "Check"},
    LanguageRow{"game_vocabulary_proposal_no_internet",
                "Щоб запропонувати зміни до словника, потрібне з'єднання з Інтернетом :(",
                "Чтобы предложить изменения в словарь, нужно подключение к Интернету :(",
                "In order to suggest changes to the dictionary, you need an internet connection :("},
    LanguageRow{"game_vocabulary_proposal_descr",
                "Запропонуйте слова, які варто додати до словника або вилучити з нього:",
                "Предложите слова, которые стоит добавить в словарь или убрать из него:",
                "Suggest words to add to the dictionary or to remove from it:"},
    LanguageRow{"game_vocabulary_proposal_btn", "Надіслати", "Отправить", "Send"},
    // The hint inside the empty word field.
    LanguageRow{"game_vocabulary_word_placeholder", "Введіть слово", "Введите слово", "Enter a word"},
    LanguageRow{"game_joker_title", "Оберіть літеру для джокера", "Выберите букву для джокера",
                "Choose a letter for the joker"},
    LanguageRow{"game_onedevice_game_name", "ВЕРДАНО", "ВЕРДАНО", "VERDANO"},
    LanguageRow{"game_onedevice_players_count", "Кількість гравців", "Количество игроков", "Number of players"},
    LanguageRow{"game_chat_message_placeholder", "Введіть повідомлення...", "Введите сообщение...",
                "Type a message..."},
    LanguageRow{"game_premium_tile_word", "СЛОВО", "СЛОВО", "WORD"},
    LanguageRow{"game_premium_tile_letter", "ЛІТЕРА", "БУКВА", "LETTER"},
};

}  // namespace

// The span only points at the table, which has static storage, so it stays valid for the whole run
// and nothing is copied. Rows come in the order written above.
std::span<const LanguageRow> gameTexts() { return kRows; }
