#pragma once
// The five statistics periods and the UTC calendar that bounds them.
// A day starts at 00:00 UTC, a week on Monday (ISO 8601 weeks), a month and a
// year on their first day; "all" never ends.
#include <array>
#include <string>
#include <string_view>

#include "storage/clock.h"

namespace server::storage {

enum class Period { Day, Week, Month, Year, All };

inline constexpr std::array<Period, 5> kAllPeriods = {Period::Day, Period::Week, Period::Month, Period::Year,
                                                      Period::All};

// "day", "week", "month", "year", "all".
std::string_view periodName(Period p);

// The period that holds time t: "2026-12-23", "2026-W52", "2026-12", "2026", "all".
std::string periodKey(Period p, UnixTime t);

// First second of the period that holds t (0 for "all").
UnixTime periodStart(Period p, UnixTime t);

// First second after the period that holds t (the largest UnixTime for "all").
UnixTime periodEnd(Period p, UnixTime t);

}  // namespace server::storage
