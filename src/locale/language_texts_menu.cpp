// The main menu: game list, settings, nickname and avatar, new game, finished
// games, and the rate, exit and new version notices.
#include <array>

#include "locale/language_texts.h"

namespace {

// Long texts span several literals, and only a comma moves on to the next column. A comma lost
// between two languages still compiles: both texts merge into one column, the later ones shift and
// the English text ends up empty. games_panel_sessions_text needs two values, the limit and then
// the current count: "10" and "3" give "up to 10 simultaneous game sessions" and "Currently you
// have 3." The other texts with a placeholder take one value; newgame_settings_dialog_points_bonus
// with "2" gives "Points x2". The marks « » and \" are part of the shown text.
constexpr std::array kMenuRows = {
    // Game list.
    LanguageRow{"games_panel_sessions_text",
                "Ви можете створити до {0} одночасних ігрових сесій через Інтернет. Зараз у вас {1}.",
                "Вы можете создать до {0} одновременных игровых сессий через Интернет. Сейчас у вас {1}.",
                "You can create up to {0} simultaneous game sessions over the Internet. Currently you have {1}."},
    LanguageRow{"games_panel_empty", "У вас ще немає ігор. Почніть нову!", "У вас пока нет игр. Начните новую!",
                "You have no games yet. Start a new one!"},
    LanguageRow{"games_panel_no_internet",
                "<color=yellow>Немає з'єднання :(</color>\nГра зараз працює офлайн (немає Інтернету або з нашим "
                "сервером щось не так). Більшість функцій у цьому режимі недоступні. Працює лише гра на одному "
                "пристрої.",
                "<color=yellow>Нет соединения :(</color>\nИгра сейчас работает офлайн (нет Интернета или с нашим "
                "сервером что-то не так). Большинство функций в этом режиме недоступны. Работает только игра на "
                "одном устройстве.",
                "<color=yellow>No connection :(</color>\nThe game is now offline (no internet, or something is wrong "
                "with our server). Most functions are not available in this mode. Only the ability to play on one "
                "device works."},
    LanguageRow{"games_panel_letters_swap", "Обмін літер", "Обмен букв", "Letters exchanged"},
    LanguageRow{"games_panel_skip_turn", "Хід пропущено", "Ход пропущен", "Turn skipped"},
    LanguageRow{"games_panel_no_opponent", "Суперник ще не приєднався.", "Соперник ещё не подключился.",
                "The opponent has not connected yet."},
    LanguageRow{"games_panel_code", "Код підключення:\n{0}", "Код подключения:\n{0}", "Connection code:\n{0}"},
    LanguageRow{"games_panel_local", "Гра на одному пристрої", "Игра на одном устройстве", "Game on one device"},
    LanguageRow{"games_panel_last_turn", "Останній хід:", "Последний ход:", "Last turn:"},
    LanguageRow{"games_panel_local_score", "Рахунок:", "Счёт:", "Score:"},
    LanguageRow{"games_panel_your_turn", "Ваш хід", "Ваш ход", "Your turn"},
    LanguageRow{"games_panel_his_turn", "Хід суперника", "Ход соперника", "Opponent's turn"},
    LanguageRow{"games_panel_continue", "Продовжити", "Продолжить", "Continue"},
    // Followed by " 1" to " 4".
    LanguageRow{"games_panel_player", "Гравець", "Игрок", "Player"},
    LanguageRow{"games_panel_computer", "Комп'ютер", "Компьютер", "Computer"},
    // The blanks make room for the button's icon.
    LanguageRow{"start_new_game", "  Почати нову гру", "  Начать новую игру", "  Start new game"},

    // Settings.
    LanguageRow{"settings_title", "Налаштування", "Настройки", "Settings"},
    LanguageRow{"settings_subtitle", "Налаштування", "Настройки", "Settings"},
    LanguageRow{"settings_nick_change", "Ваш нікнейм", "Ваш никнейм", "Your nickname"},
    LanguageRow{"settings_nick_change_btn", "Зберегти", "Сохранить", "Save"},
    LanguageRow{"settings_fb_not_logged",
                "Увійдіть через Facebook, щоб використовувати у грі своє ім'я та фото профілю.",
                "Войдите через Facebook, чтобы использовать в игре своё имя и фото профиля.",
                "Sign in with Facebook to use your name and profile picture in the game."},
    LanguageRow{"settings_fb_login", "Увійти", "Войти", "Sign in"},
    LanguageRow{"settings_fb_logout", "Вийти", "Выйти", "Sign out"},
    LanguageRow{"settings_turn_off_sounds", "Вимкнути звуки", "Отключить звуки", "Turn off sounds"},
    LanguageRow{"settings_turn_off_chat", "Вимкнути чат", "Отключить чат", "Turn off chat"},
    LanguageRow{"settings_turn_off_zoom", "Вимкнути автоматичне масштабування",
                "Отключить автоматическое масштабирование", "Turn off automatic zoom"},
    LanguageRow{"settings_colour_scheme", "Тема", "Тема", "Theme"},
    LanguageRow{"settings_colour_scheme_system", "Системна", "Системная", "System"},
    LanguageRow{"settings_colour_scheme_light", "Світла", "Светлая", "Light"},
    LanguageRow{"settings_colour_scheme_dark", "Темна", "Тёмная", "Dark"},
    LanguageRow{"settings_i_am_playing", "Я граю:", "Я играю:", "I play in:"},
    LanguageRow{"settings_all_languages", "Усіма мовами", "На всех языках", "All languages"},
    LanguageRow{"settings_ua_languages", "Лише українською", "Только на украинском", "Ukrainian only"},
    LanguageRow{"settings_ru_languages", "Лише російською", "Только на русском", "Russian only"},
    LanguageRow{"settings_en_languages", "Лише англійською", "Только на английском", "English only"},
    LanguageRow{"settings_sign_in_unavailable", "Вхід через соцмережу в цій версії гри недоступний.",
                "Вход через соцсеть в этой версии игры недоступен.",
                "Signing in with a social account is not available in this version of the game."},

    // Nickname and avatar.
    LanguageRow{"name_dialog_title", "Ваш нікнейм", "Ваш никнейм", "Your nickname"},
    LanguageRow{"name_dialog_question", "Як вас називатимуть інші гравці?", "Как вас будут называть другие игроки?",
                "What should other players call you?"},
    LanguageRow{"name_dialog_placeholder", "Введіть нікнейм", "Введите никнейм", "Enter a nickname"},
    LanguageRow{"name_dialog_btn", "Готово", "Готово", "Done"},
    LanguageRow{"avatar_dialog_title", "Оберіть аватар", "Выберите аватар", "Choose an avatar"},
    LanguageRow{"avatar_dialog_credits", "Автори малюнків", "Авторы рисунков", "Picture credits"},

    // New game.
    LanguageRow{"newgame_dialog_title", "Нова гра", "Новая игра", "New game"},
    LanguageRow{"newgame_dialog_no_internet",
                "Для ігор «З другом» і «Випадковий суперник» потрібне з'єднання з Інтернетом.",
                "Для игр «С другом» и «Случайный соперник» нужно подключение к Интернету.",
                "The \"With a friend\" and \"Random opponent\" games need an internet connection."},
    LanguageRow{"newgame_dialog_max_sessions",
                "Досягнуто максимальної кількості одночасних ігор. Ви зможете почати нову гру, щойно завершиться "
                "хоча б одна з поточних.",
                "Достигнуто максимальное количество одновременных игр. Вы сможете начать новую игру, как только "
                "завершится хотя бы одна из текущих.",
                "The maximum number of simultaneous games has been reached. You can start a new game as soon as at "
                "least one of the current ones is completed."},
    LanguageRow{"newgame_dialog_one_device_title", "На одному пристрої", "На одном устройстве", "On one device"},
    LanguageRow{"newgame_dialog_one_device_descr",
                "Від 2 до 4 гравців ходять по черзі на одному пристрої. Інтернет не потрібен.",
                "От 2 до 4 игроков ходят по очереди на одном устройстве. Интернет не нужен.",
                "2 to 4 players take turns on one device. No internet connection needed."},
    LanguageRow{"newgame_dialog_warn_descr",
                "На цьому пристрої є незавершена гра. Почати нову (збережену гру буде втрачено) чи продовжити її?",
                "На этом устройстве есть незавершённая игра. Начать новую (сохранённая игра будет потеряна) или "
                "продолжить её?",
                "There is an unfinished game on this device. Start a new one (the saved game will be lost) or "
                "continue it?"},
    LanguageRow{"newgame_dialog_warn_new", "Нова гра", "Новая игра", "New game"},
    LanguageRow{"newgame_dialog_warn_cont", "Продовжити", "Продолжить", "Continue"},
    LanguageRow{"newgame_dialog_friend_title", "З другом", "С другом", "With a friend"},
    LanguageRow{"newgame_dialog_friend_descr",
                "Створіть гру й передайте другові її код або приєднайтеся до гри друга за кодом, який він вам дав.",
                "Создайте игру и передайте другу её код или присоединитесь к игре друга по коду, который он вам дал.",
                "Create a game and give your friend its code, or join your friend's game with the code he gave you."},
    LanguageRow{"newgame_dialog_friend_choice_descr", "Створити нову гру чи приєднатися до гри друга?",
                "Создать новую игру или присоединиться к игре друга?", "Create a new game or join your friend's game?"},
    LanguageRow{"newgame_dialog_friend_code_descr", "Введіть код підключення до гри друга:",
                "Введите код подключения к игре друга:", "Enter the connection code of your friend's game:"},
    LanguageRow{"newgame_dialog_friend_code_error", "Цей код недійсний", "Этот код недействителен",
                "This code is not valid"},
    // The hint inside the empty code field.
    LanguageRow{"newgame_dialog_friend_code_placeholder", "Код підключення", "Код подключения", "Connection code"},
    LanguageRow{"newgame_dialog_internet_title", "Випадковий суперник", "Случайный соперник", "Random opponent"},
    LanguageRow{"newgame_dialog_internet_descr",
                "Гра автоматично з'єднає вас з іншим гравцем. На один хід кожен гравець має до 24 годин. Ви можете "
                "створити до {0} одночасних сесій із випадковими суперниками.",
                "Игра автоматически соединит вас с другим игроком. На один ход у каждого игрока есть до 24 часов. Вы "
                "можете создать до {0} одновременных сессий со случайными соперниками.",
                "The game will automatically connect you to another player. For one turn each player has up to 24 "
                "hours. You can create up to {0} simultaneous sessions with random rivals."},

    // Rule variant of a new game.
    LanguageRow{"newgame_settings_dialog_title", "Правила гри", "Правила игры", "Game rules"},
    LanguageRow{"newgame_settings_dialog_title_few_words", "Кілька слів", "Несколько слов", "Several words"},
    LanguageRow{"newgame_settings_dialog_descr_few_words",
                "Літери одного ходу можуть утворювати кілька слів у будь-якому місці поля, якщо вони пов'язані зі "
                "словами, що вже є на полі.",
                "Буквы одного хода могут образовывать несколько слов в любом месте поля, если они связаны со "
                "словами, которые уже есть на поле.",
                "The letters of a turn may form several words anywhere on the board, as long as they are connected "
                "with the words already there."},
    LanguageRow{"newgame_settings_dialog_title_one_line", "Одна лінія", "Одна линия", "One line"},
    LanguageRow{"newgame_settings_dialog_descr_one_line",
                "Усі літери ходу викладаються в один рядок або один стовпець без пропусків.",
                "Все буквы хода выкладываются в одну строку или один столбец без пропусков.",
                "All letters of a turn are placed in one row or one column without gaps."},
    LanguageRow{"newgame_settings_dialog_points_bonus", "Очки x{0}", "Очки x{0}", "Points x{0}"},

    // Finished games.
    LanguageRow{"history_dialog_title", "Завершені ігри", "Завершённые игры", "Finished games"},
    LanguageRow{"history_dialog_last_update", "Список оновлюється щохвилини.", "Список обновляется каждую минуту.",
                "The list is updated every minute."},
    LanguageRow{"history_dialog_empty", "У вас ще немає завершених ігор.", "У вас пока нет завершённых игр.",
                "You have no finished games yet."},
    LanguageRow{"history_item_btn", "Переглянути", "Посмотреть", "View"},
    LanguageRow{"history_item_win", "Перемога", "Победа", "Victory"},
    LanguageRow{"history_item_lose", "Поразка", "Поражение", "Defeat"},
    LanguageRow{"history_item_draw", "Нічия", "Ничья", "Draw"},
    LanguageRow{"history_item_giveup_you", "Ви здалися. Переможець — {0}.", "Вы сдались. Победитель — {0}.",
                "You gave up. Winner - {0}."},
    LanguageRow{"history_item_giveup_opp", "Суперник здався.", "Соперник сдался.", "Your opponent gave up."},
    LanguageRow{"history_item_timeout_opp", "Суперник не зробив хід вчасно.", "Соперник не сделал ход вовремя.",
                "Your opponent did not make a move in time."},
    LanguageRow{"history_item_timeout_you", "Ви не зробили хід вчасно.", "Вы не сделали ход вовремя.",
                "You did not make a move in time."},
    LanguageRow{"history_item_gameover_draw", "Гра завершилася внічию.", "Игра закончилась вничью.",
                "The game ended in a draw."},
    LanguageRow{"history_item_gameover_win", "Гру завершено. Ви перемогли!", "Игра окончена. Вы победили!",
                "The game is over. You won!"},
    LanguageRow{"history_item_gameover_lose", "Гру завершено. Ви програли.", "Игра окончена. Вы проиграли.",
                "The game is over. You lost."},

    // Rate, exit and new version notices.
    LanguageRow{"rate_game_title", "Подобається гра?", "Нравится игра?", "Enjoying the game?"},
    LanguageRow{"rate_game_content",
                "Будь ласка, оцініть її в магазині застосунків. Ваш відгук допоможе нам зробити гру кращою!",
                "Пожалуйста, оцените её в магазине приложений. Ваш отзыв поможет нам сделать игру лучше!",
                "Please rate it in the app store. Your review helps us make the game better!"},
    LanguageRow{"rate_game_btn", "Оцінити", "Оценить", "Rate"},
    LanguageRow{"rate_game_dontwant", "Ні, дякую", "Нет, спасибо", "No, thanks"},
    LanguageRow{"exit_confirm_title", "Вихід", "Выход", "Exit"},
    LanguageRow{"exit_confirm_text", "Ви справді хочете вийти з гри?", "Вы действительно хотите выйти из игры?",
                "Do you really want to leave the game?"},
    LanguageRow{"new_version_dialog_title", "Нова версія", "Новая версия", "New version"},
    LanguageRow{"new_version_dialog_text",
                "Доступна нова версія гри. Оновіть її, щоб отримати нові можливості та виправлення.",
                "Доступна новая версия игры. Обновите её, чтобы получить новые возможности и исправления.",
                "A new version of the game is available. Update it to get the latest features and fixes."},
    LanguageRow{"new_version_dialog_button", "Оновити", "Обновить", "Update"},
};

}  // namespace

// Only keys have to be unique, not texts: settings_title and settings_subtitle show the same word,
// yet each can be changed alone. To rename a key, change its row and the lookups that use it
// together, because an unknown key throws MissingKey and does not fall back to another text. A new
// group needs a function like this one, its declaration in language_texts.h and a place in the
// list in the constructor of Language; without that last step its rows never enter the table and
// each lookup of them throws.
std::span<const LanguageRow> menuTexts() { return kMenuRows; }
