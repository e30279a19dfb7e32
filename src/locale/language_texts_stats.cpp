// Ratings, player statistics and the new level notice.
#include <array>

#include "locale/language_texts.h"

namespace {

// Each row holds a key, then the Ukrainian, Russian and English text in that order. A placeholder
// must mean the same value in all three texts of its row: in "player_info_level_info" {0} is the
// points scored and {1} the points they are measured against, so 120 and 200 read "120 of 200
// points scored". In "player_info_head_to_head_summary" {0} counts wins and {1} losses: 3 and 2
// give "Won 3, lost 2". Where a text is split into two literals the compiler joins them, so the
// blank before the break has to stay.
constexpr std::array kStatsRows = {
    // Ratings.
    LanguageRow{"ratings_dialog_title", "Рейтинги", "Рейтинги", "Ratings"},
    LanguageRow{"ratings_dialog_day", "День", "День", "Day"},
    LanguageRow{"ratings_dialog_week", "Тиждень", "Неделя", "Week"},
    LanguageRow{"ratings_dialog_month", "Місяць", "Месяц", "Month"},
    LanguageRow{"ratings_dialog_year", "Рік", "Год", "Year"},
    LanguageRow{"ratings_dialog_all", "За весь час", "За всё время", "All time"},
    LanguageRow{"ratings_dialog_last_update", "Оновлено: {0} хв. тому", "Обновлено: {0} мин. назад",
                "Last update: {0} m. ago"},
    LanguageRow{"ratings_dialog_empty", "Рейтинг ще не складено.", "Рейтинг ещё не составлен.", "No ratings yet."},

    // Player statistics.
    LanguageRow{"player_info_title", "Статистика гравця", "Статистика игрока", "Player statistics"},
    LanguageRow{"player_info_notice", "Ігри на одному пристрої не враховуються в статистиці.",
                "Игры на одном устройстве не учитываются в статистике.",
                "Games on one device are not counted in the statistics."},
    LanguageRow{"player_info_level", "Рівень {0}", "Уровень {0}", "Level {0}"},
    LanguageRow{"player_info_level_info", "Набрано {0} з {1} оч.", "Набрано {0} из {1} оч.", "{0} of {1} points scored"},
    LanguageRow{"player_info_all_times_title", "За весь час", "За всё время", "All time"},
    LanguageRow{"player_info_this_day_title", "Сьогодні", "Сегодня", "Today"},
    LanguageRow{"player_info_this_week_title", "Цього тижня", "На этой неделе", "This week"},
    LanguageRow{"player_info_this_month_title", "Цього місяця", "В этом месяце", "This month"},
    LanguageRow{"player_info_this_year_title", "Цього року", "В этом году", "This year"},
    LanguageRow{"player_info_wins", "Перемоги", "Победы", "Wins"},
    LanguageRow{"player_info_losts", "Поразки", "Поражения", "Losses"},
    LanguageRow{"player_info_draws", "Нічиї", "Ничьи", "Draws"},
    LanguageRow{"player_info_games_completed", "Зіграно ігор", "Сыграно игр", "Games played"},
    LanguageRow{"player_info_avg_turn_time", "Середній час ходу", "Среднее время хода", "Average turn time"},
    LanguageRow{"player_info_current_position", "Поточне місце", "Текущее место", "Current position"},
    LanguageRow{"player_info_best_position", "Найкраще місце", "Лучшее место", "Best position"},
    LanguageRow{"player_info_best_position_day", "Найкраще місце за день", "Лучшее место за день",
                "Best daily position"},
    LanguageRow{"player_info_best_position_week", "Найкраще місце за тиждень", "Лучшее место за неделю",
                "Best weekly position"},
    LanguageRow{"player_info_best_position_month", "Найкраще місце за місяць", "Лучшее место за месяц",
                "Best monthly position"},
    LanguageRow{"player_info_best_position_year", "Найкраще місце за рік", "Лучшее место за год",
                "Best yearly position"},
    LanguageRow{"player_info_best_turn", "Найкращий хід", "Лучший ход", "Best turn"},
    LanguageRow{"player_info_points_got", "Набрано очок", "Набрано очков", "Points scored"},
    LanguageRow{"player_info_head_to_head_title", "Останні ігри з {0}", "Последние игры с {0}", "Last games with {0}"},
    LanguageRow{"player_info_head_to_head_summary", "Перемог: {0}, поразок: {1}", "Побед: {0}, поражений: {1}",
                "Won {0}, lost {1}"},
    LanguageRow{"player_info_head_to_head_empty", "Ви ще не зіграли жодної гри з цим гравцем.",
                "Вы ещё не сыграли ни одной игры с этим игроком.", "You have not finished a game together yet."},
    LanguageRow{"player_info_rating_points", "Рейтингові очки", "Рейтинговые очки", "Rating points"},

    // New level.
    LanguageRow{"new_level_dialog_title", "Новий рівень!", "Новый уровень!", "New level!"},
    LanguageRow{"new_level_dialog_text",
                "Ви досягли рівня {0}! Усі гравці бачать ваш рівень у рейтингах і у вікні вашої статистики.",
                "Вы достигли уровня {0}! Все игроки видят ваш уровень в рейтингах и в окне вашей статистики.",
                "You have reached level {0}! All players see your level in the ratings and in your statistics "
                "window."},
    LanguageRow{"new_level_dialog_btn", "Чудово!", "Отлично!", "Great!"},
};

}  // namespace

// The array has internal linkage, so other source files reach these rows through this function. It
// hands out a view, a pointer and a length, and copies nothing; the view stays valid for the whole
// run because the array has static storage. The length comes from the array itself, so added or
// removed rows show up here without a change. The elements are const, so a caller that needs
// altered texts has to build its own rows. The view keeps the order in which the rows are written
// above.
std::span<const LanguageRow> statsTexts() { return kStatsRows; }
