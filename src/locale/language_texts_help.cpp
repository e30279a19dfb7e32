// The help dialog: its tabs and the texts of languages, contacts, versions,
// ratings and levels.
#include <array>

#include "locale/language_texts.h"

namespace {

// {0}: the limit of simultaneous Internet games over all languages.
constexpr std::string_view kLanguagesUa =
    "<b>Мови гри</b>\n"
    "Грати можна трьома мовами: українською, російською та англійською. Кожна мова має власний набір літер зі "
    "своєю вартістю та власний словник, а інтерфейс показується тією самою мовою.\n\n"
    "Змінити мову можна прапорцями в головному меню. Ігри кожної мови зберігаються окремо: список ігор, ваша гра на "
    "одному пристрої та словник належать поточній мові. Число на прапорці показує, скільки ігор цією мовою чекають "
    "на ваш хід.\n\n"
    "Усіма мовами разом ви можете мати до {0} одночасних ігор через Інтернет.\n\n"
    "Якщо ви граєте лише однією мовою, оберіть її в налаштуваннях: тоді прапорці буде приховано.";
// Needs the same single "{0}" as the other two texts of its row. The caller passes one set of
// values for whichever language is current, so a "{1}" added here alone would appear on the screen
// as typed, in Russian only.
constexpr std::string_view kLanguagesRu =
    "<b>Языки игры</b>\n"
    "Играть можно на трёх языках: украинском, русском и английском. У каждого языка свой набор букв со своей "
    "стоимостью и свой словарь, а интерфейс показывается на том же языке.\n\n"
    "Сменить язык можно флажками в главном меню. Игры каждого языка хранятся отдельно: список игр, ваша игра на "
    "одном устройстве и словарь относятся к текущему языку. Число на флажке показывает, сколько игр на этом языке "
    "ждут вашего хода.\n\n"
    "На всех языках вместе у вас может быть до {0} одновременных игр через Интернет.\n\n"
    "Если вы играете только на одном языке, выберите его в настройках: тогда флажки будут скрыты.";
// Adjacent literals are joined with nothing between them, so each piece must end with its own
// blank or "\n". Without the blank after "letters" the first paragraph would read "letterswith
// their own values". The double "\n\n" makes the empty line between paragraphs.
constexpr std::string_view kLanguagesEn =
    "<b>Game languages</b>\n"
    "You can play in three languages: Ukrainian, Russian and English. Each language has its own set of letters "
    "with their own values and its own dictionary, and the interface is shown in the same language.\n\n"
    "Switch the language with the flags in the main menu. The games of each language are kept apart: the game "
    "list, your game on one device and the dictionary belong to the current language. A number on a flag shows how "
    "many games in that language are waiting for your turn.\n\n"
    "In all languages together you can have up to {0} simultaneous games over the Internet.\n\n"
    "If you play in one language only, choose it in the settings: the flags are then hidden.";

// Carries the address mark instead of a numbered placeholder. The constructor of Language fills it
// in once, so getString already returns the finished text and no formatting call is needed. The
// spelling must equal kSupportEmailMark exactly; any other form is not found and stays visible to
// the player.
constexpr std::string_view kContactsUa =
    "<b>Словник</b>\n"
    "Наші словники великі, але жоден не ідеальний. Якщо якогось слова бракує або воно там зайве, повідомте нам: "
    "відкрийте словник у меню гри й надішліть пропозицію або натисніть «Запропонувати», коли слово не знайдено. Ми "
    "читаємо кожну пропозицію.\n\n"
    "<b>Підтримка</b>\n"
    "Маєте запитання чи ідеї або знайшли помилку? Пишіть на <b>[support-email]</b> або натисніть кнопку нижче. "
    "Будь ласка, вкажіть свій нікнейм і модель телефону.";
// The mark stands inside the <b> pair, and only the mark is replaced, so the address comes out
// bold. The button name in «Предложить» is plain text here: renaming the button does not change
// this sentence.
constexpr std::string_view kContactsRu =
    "<b>Словарь</b>\n"
    "Наши словари большие, но ни один не идеален. Если какого-то слова не хватает или оно там лишнее, сообщите нам: "
    "откройте словарь в меню игры и отправьте предложение или нажмите «Предложить», когда слово не найдено. Мы "
    "читаем каждое предложение.\n\n"
    "<b>Поддержка</b>\n"
    "Есть вопросы или идеи, нашли ошибку? Пишите на <b>[support-email]</b> или нажмите кнопку ниже. Пожалуйста, "
    "укажите свой никнейм и модель телефона.";
// The quotes around Propose are escaped because they are the same character that ends a C++
// literal; the guillemets in the other two languages need no escape. The address is inserted per
// language, so this text needs its own mark.
constexpr std::string_view kContactsEn =
    "<b>Dictionary</b>\n"
    "Our dictionaries are large, but none of them is perfect. If a word is missing or should not be there, tell "
    "us: open the dictionary from the game menu and send a proposal, or press \"Propose\" when a word is not found. "
    "We read every proposal.\n\n"
    "<b>Support</b>\n"
    "Questions, ideas, or found a bug? Write to <b>[support-email]</b> or press the button below. Please give your "
    "nickname and your phone model.";

// Newest version first.
// {0}: the running version, above the release notes.
constexpr std::string_view kVersionsUa =
    "Ваша версія гри: <b>{0}</b>\n\n"
    "<b>Версія 0.1</b>\n"
    "• Перша версія гри.\n"
    "• Три мови, кожна зі своїми літерами та словником: українська, російська та англійська.\n"
    "• Гра на одному пристрої для 2–4 гравців.\n"
    "• Ігри через Інтернет з випадковим суперником або з другом, два варіанти правил, чат, історія ходів і значення "
    "слів.\n"
    "• Статистика гравців, рівні та рейтинги.";
// Notes for a new release belong between the "{0}" line and the "0.1" block, in all three
// languages, and nothing checks that they agree. The headings are fixed text and do not follow the
// value: with "0.2" passed in, the first line shows 0.2 while the notes still begin with 0.1.
constexpr std::string_view kVersionsRu =
    "Ваша версия игры: <b>{0}</b>\n\n"
    "<b>Версия 0.1</b>\n"
    "• Первая версия игры.\n"
    "• Три языка, у каждого свои буквы и словарь: украинский, русский и английский.\n"
    "• Игра на одном устройстве для 2–4 игроков.\n"
    "• Игры через Интернет со случайным соперником или с другом, два варианта правил, чат, история ходов и значения "
    "слов.\n"
    "• Статистика игроков, уровни и рейтинги.";
// Each bullet ends with "\n" except the last, which keeps an empty line off the end of the text.
// An item may run over two literals, as the one on Internet games does; only the "\n" ends it, not
// the line break in the source.
constexpr std::string_view kVersionsEn =
    "Your version of the game: <b>{0}</b>\n\n"
    "<b>Version 0.1</b>\n"
    "• The first version of the game.\n"
    "• Three languages, each with its own letters and dictionary: Ukrainian, Russian and English.\n"
    "• Games on one device for 2–4 players.\n"
    "• Internet games with a random opponent or with a friend, two rule variants, chat, turn history and word "
    "meanings.\n"
    "• Player statistics, levels and ratings.";

// {0}: the rating formula the server sends.
constexpr std::string_view kRatingsUa =
    "<b>Рейтинги</b>\n"
    "Рейтинги ведуться за п'ять періодів: поточні день, тиждень, місяць і рік, а також за весь час. Коли період "
    "закінчується, його рейтинг починається спочатку.\n\n"
    "Враховуються лише ігри через Інтернет; ігри на одному пристрої не враховуються.\n\n"
    "Ваші рейтингові очки обчислюються за формулою:\n"
    "<b>{0}</b>\n"
    "Очки нараховуються за кожну завершену гру: PP — ваші очки в цій грі, WP — очки переможця, LP — очки того, хто "
    "програв. Надбавку PP/5*(WP/LP) отримує лише переможець; WP/LP береться не більшим за 2, а якщо LP дорівнює 0, "
    "то рівним 2. Той, хто програв, і обидва гравці в нічиїй отримують PP. Хто здався або не зробив ходу за 24 "
    "години, отримує 0. Дробова частина відкидається.\n\n"
    "Очки ігор за правилами «Одна лінія» рахуються з коефіцієнтом 1,6.\n\n"
    "Місця в рейтингах перераховуються кожні 10 хвилин.\n\n"
    "<b>Трофеї</b>\n"
    "Коли період закінчується, десятка найкращих гравців дня, тижня, місяця та року отримує відповідно скляні, "
    "бронзові, срібні та золоті трофеї. Свої трофеї та найкращі місця ви побачите у своїй статистиці.";
// Only the formula itself is a value. The explanation of PP, WP and LP, the cap of 2, the 24
// hours, the factor 1,6 and the 10 minutes are written out, so a change to one of these rules has
// to be made by hand in all three texts. The decimal sign follows the language: "1,6" here and in
// Ukrainian, "1.6" in English.
constexpr std::string_view kRatingsRu =
    "<b>Рейтинги</b>\n"
    "Рейтинги ведутся за пять периодов: текущие день, неделю, месяц и год, а также за всё время. Когда период "
    "заканчивается, его рейтинг начинается заново.\n\n"
    "Учитываются только игры через Интернет; игры на одном устройстве не учитываются.\n\n"
    "Ваши рейтинговые очки вычисляются по формуле:\n"
    "<b>{0}</b>\n"
    "Очки начисляются за каждую завершённую игру: PP — ваши очки в этой игре, WP — очки победителя, LP — очки "
    "проигравшего. Прибавку PP/5*(WP/LP) получает только победитель; WP/LP берётся не больше 2, а если LP равно 0, "
    "то равным 2. Проигравший и оба игрока при ничьей получают PP. Сдавшийся или не сделавший хода за 24 часа "
    "получает 0. Дробная часть отбрасывается.\n\n"
    "Очки игр по правилам «Одна линия» считаются с коэффициентом 1,6.\n\n"
    "Места в рейтингах пересчитываются каждые 10 минут.\n\n"
    "<b>Трофеи</b>\n"
    "Когда период заканчивается, десятка лучших игроков дня, недели, месяца и года получает соответственно "
    "стеклянные, бронзовые, серебряные и золотые трофеи. Свои трофеи и лучшие места вы увидите в своей статистике.";
// Worked by the rules as the text states them: a winner with 200 points against 150 gets a bonus
// of 200/5*(200/150) = 53.3, so 253 points once the fraction is dropped, and the loser gets 150.
// At 300 against 100 the ratio 3 counts as 2, so the bonus is 300/5*2 = 120 and the winner gets
// 420.
constexpr std::string_view kRatingsEn =
    "<b>Ratings</b>\n"
    "Ratings are kept for five periods: the current day, week, month and year, and all time. When a period ends, "
    "its rating starts anew.\n\n"
    "Only Internet games count; games on one device do not.\n\n"
    "Your rating points are computed by the formula:\n"
    "<b>{0}</b>\n"
    "Every finished game earns it: PP are your points in that game, WP the winner's points and LP the loser's. "
    "Only the winner gets the bonus PP/5*(WP/LP); WP/LP counts at most as 2, and as 2 when LP is 0. The loser and "
    "both players of a draw get PP. A player who gives up or does not move within 24 hours gets 0. Fractions are "
    "dropped.\n\n"
    "Points of games played by the \"One line\" rules count 1.6 times.\n\n"
    "Positions in the ratings are recomputed every 10 minutes.\n\n"
    "<b>Trophies</b>\n"
    "When a period ends, the ten best players of the day, week, month and year receive glass, bronze, silver and "
    "gold trophies respectively. You can see your trophies and best positions in your statistics.";

// The steps between levels grow by 100: 100 points to reach level 2, 200 more for level 3, 300
// more for level 4. Level 5 therefore begins at 600 + 400 = 1000, and in general level n begins at
// 50*n*(n-1).
constexpr std::string_view kLevelsUa =
    "<b>Рівні</b>\n"
    "Рівень показує ваш досвід. Він залежить лише від очок, набраних в іграх через Інтернет за весь час: що більше "
    "очок, то вищий рівень. Кожен наступний рівень потребує більше очок, ніж попередній: рівень 2 починається зі 100 "
    "очок, рівень 3 — з 300, рівень 4 — з 600, і кожен наступний потребує на 100 очок більше, ніж попередній.\n\n"
    "Смуга прогресу у вашій статистиці показує, скільки очок ви набрали на поточному рівні і скільки потрібно, щоб "
    "досягти наступного.\n\n"
    "Ваш рівень видно поруч з аватаром у списку ігор, у рейтингах і у вашій статистиці, тож його бачать усі гравці. "
    "Рівень ніколи не знижується.";
// The thresholds 100, 300 and 600 are typed into the sentence, not passed in, so they must be kept
// equal in the three languages. For the progress bar they mean that a player with 450 points is on
// level 3 and has gathered 150 of the 300 points that lead to level 4.
constexpr std::string_view kLevelsRu =
    "<b>Уровни</b>\n"
    "Уровень показывает ваш опыт. Он зависит только от очков, набранных в играх через Интернет за всё время: чем "
    "больше очков, тем выше уровень. Каждый следующий уровень требует больше очков, чем предыдущий: уровень 2 "
    "начинается со 100 очков, уровень 3 — с 300, уровень 4 — с 600, и каждый следующий требует на 100 очков больше, "
    "чем предыдущий.\n\n"
    "Полоса прогресса в вашей статистике показывает, сколько очков вы набрали на текущем уровне и сколько нужно, "
    "чтобы достичь следующего.\n\n"
    "Ваш уровень виден рядом с аватаром в списке игр, в рейтингах и в вашей статистике, поэтому его видят все "
    "игроки. Уровень никогда не понижается.";
// Has neither a placeholder nor the address mark, so a plain getString is enough, and formatText
// would return it unchanged. The promise that levels never go down rests on the first paragraph:
// the level depends on points summed over all time, not on a rating period that starts anew.
constexpr std::string_view kLevelsEn =
    "<b>Levels</b>\n"
    "Your level shows your experience. It depends only on the points you have scored in Internet games over all "
    "time: the more points, the higher the level. Each next level needs more points than the previous one: level 2 "
    "begins at 100 points, level 3 at 300, level 4 at 600, and each further level needs 100 points more than the one "
    "before.\n\n"
    "The progress bar in your statistics shows how many points you have gathered on the current level and how many "
    "you need to reach the next one.\n\n"
    "Your level is shown beside your avatar in the game list, in the ratings and in your statistics, so all "
    "players can see it. Levels never go down.";

// Joins each long text to its key, in the column order ua, ru, en; a constant put in the wrong
// column compiles and shows the wrong language. The rows hold views of the literals, so the long
// texts are not copied here. The languages, versions and ratings texts need one value through
// getFormattedString, while the contacts and levels texts need none. The order of the rows has no
// effect on lookup, because the table is a map sorted by key. The Rules tab has only its label in
// this array.
constexpr std::array kHelpRows = {
    LanguageRow{"help_dialog_title", "Довідка", "Справка", "Help"},
    LanguageRow{"help_dialog_rules_btn", "Правила", "Правила", "Rules"},
    LanguageRow{"help_dialog_languages_btn", "Мови", "Языки", "Languages"},
    LanguageRow{"help_dialog_contacts_btn", "Контакти", "Контакты", "Contacts"},
    LanguageRow{"help_dialog_versions_btn", "Версії", "Версии", "Versions"},
    LanguageRow{"help_dialog_ratings_btn", "Рейтинги", "Рейтинги", "Ratings"},
    LanguageRow{"help_dialog_levels_btn", "Рівні", "Уровни", "Levels"},
    LanguageRow{"help_dialog_mail_btn", "Написати нам", "Написать нам", "Write to us"},
    LanguageRow{"help_dialog_languages_text", kLanguagesUa, kLanguagesRu, kLanguagesEn},
    LanguageRow{"help_dialog_contacts_text", kContactsUa, kContactsRu, kContactsEn},
    LanguageRow{"help_dialog_versions_text", kVersionsUa, kVersionsRu, kVersionsEn},
    LanguageRow{"help_dialog_ratings_text", kRatingsUa, kRatingsRu, kRatingsEn},
    LanguageRow{"help_dialog_levels_text", kLevelsUa, kLevelsRu, kLevelsEn},
};

}  // namespace

// The view stays valid for the whole run, as the array and the literals behind it have static
// storage. Texts edited here take effect when a Language object is next constructed, because
// lookups read the copies made then.
std::span<const LanguageRow> helpTexts() { return kHelpRows; }
