// Offline warning, loading notices, common words and time units.
#include <array>

#include "locale/language_texts.h"

namespace {

// Each row is a key followed by its Ukrainian, Russian and English text, so a new row must keep
// that order. The array's size is deduced from the rows and needs no edit when one is added.
// turnTimeText puts "hours" and "minutes" straight after the number, so 3725 seconds read "1h 2m."
// in English.
constexpr std::array kShellRows = {
    LanguageRow{"no_internet_warning_text", "Погане з'єднання.\nНамагаємося відновити зв'язок...",
                "Плохое соединение.\nПытаемся восстановить связь...", "Bad connection.\nTrying to reconnect..."},
    LanguageRow{"no_internet_warning_restart_btn", "Вийти в меню", "Выйти в меню", "Exit to menu"},
    LanguageRow{"loading_vocabulary", "Завантаження словника...", "Загрузка словаря...", "Loading the dictionary..."},
    LanguageRow{"loading_data", "Завантаження даних...", "Загрузка данных...", "Loading data..."},
    LanguageRow{"checking_words", "Перевіряємо слова...", "Проверяем слова...", "Checking words..."},
    LanguageRow{"checking_word", "Перевіряємо слово...", "Проверяем слово...", "Checking the word..."},
    // The waiting panel appends "..." itself.
    LanguageRow{"loading", "Завантаження", "Загрузка", "Loading"},
    LanguageRow{"yes", "Так", "Да", "Yes"},
    LanguageRow{"no", "Ні", "Нет", "No"},
    LanguageRow{"start", "Почати", "Начать", "Start"},
    LanguageRow{"create", "Створити", "Создать", "Create"},
    LanguageRow{"join", "Приєднатися", "Присоединиться", "Join"},
    LanguageRow{"cancel", "Скасувати", "Отмена", "Cancel"},
    // Units follow the number without a blank: "5h 30m.".
    LanguageRow{"hours", "год.", "ч.", "h"},
    LanguageRow{"hours_short", "г", "ч", "h"},
    LanguageRow{"minutes", "хв.", "мин.", "m."},
    LanguageRow{"minutes_short", "хв", "м", "m"},
};

}  // namespace

// The span points into the constexpr array, which lives as long as the program, so callers may
// keep it without copying the rows.
std::span<const LanguageRow> shellTexts() { return kShellRows; }
