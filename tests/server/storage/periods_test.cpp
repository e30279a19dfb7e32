/*
 * Pins down how a time in Unix seconds maps to a calendar period in UTC: its key, its first second
 * and the first second after it. Bounds are half-open, so one period's end is the next one's
 * start. The tests need no database or clock, as each passes its times in.
 */
#include "storage/periods.h"

#include <gtest/gtest.h>

namespace {

using namespace server::storage;

// 2026-03-04 10:00:00 UTC, a Wednesday.
constexpr UnixTime kWed = 1772618400;

// Weeks follow ISO 8601: a week belongs to the year that holds its Thursday, so around New Year
// the week's year can differ from the calendar year. 2025-12-31 is in 2026-W01, as that week's
// Thursday is 2026-01-01.
TEST(Periods, KeysNameTheUtcCalendar) {
  struct Case {
    UnixTime t;
    const char* day;
    const char* week;
    const char* month;
    const char* year;
  };
  const Case cases[] = {
      {0, "1970-01-01", "1970-W01", "1970-01", "1970"},
      {kWed, "2026-03-04", "2026-W10", "2026-03", "2026"},
      {1609631999, "2021-01-02", "2020-W53", "2021-01", "2021"},  // Saturday: the last ISO week of 2020
      {1735516800, "2024-12-30", "2025-W01", "2024-12", "2024"},  // Monday: the first ISO week of 2025
      {1709164800 + 86399, "2024-02-29", "2024-W09", "2024-02", "2024"},
      {1767225599, "2025-12-31", "2026-W01", "2025-12", "2025"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(periodKey(Period::Day, c.t), c.day) << c.t;
    EXPECT_EQ(periodKey(Period::Week, c.t), c.week) << c.t;
    EXPECT_EQ(periodKey(Period::Month, c.t), c.month) << c.t;
    EXPECT_EQ(periodKey(Period::Year, c.t), c.year) << c.t;
    EXPECT_EQ(periodKey(Period::All, c.t), "all");
  }
}

TEST(Periods, BoundsHoldTheTimeAndMeetTheNextPeriod) {
  struct Case {
    Period p;
    UnixTime start;
    UnixTime end;
  };
  const Case cases[] = {
      {Period::Day, 1772582400, 1772668800},    // 2026-03-04 .. 03-05
      {Period::Week, 1772409600, 1773014400},   // Monday 2026-03-02 .. 03-09
      {Period::Month, 1772323200, 1775001600},  // 2026-03-01 .. 04-01
      {Period::Year, 1767225600, 1798761600},   // 2026-01-01 .. 2027-01-01
  };
  for (const Case& c : cases) {
    EXPECT_EQ(periodStart(c.p, kWed), c.start) << periodName(c.p);
    EXPECT_EQ(periodEnd(c.p, kWed), c.end) << periodName(c.p);
    // The last second belongs to the period, the next one to the next period.
    EXPECT_EQ(periodKey(c.p, c.end - 1), periodKey(c.p, kWed)) << periodName(c.p);
    EXPECT_NE(periodKey(c.p, c.end), periodKey(c.p, kWed)) << periodName(c.p);
    EXPECT_EQ(periodStart(c.p, c.end), c.end) << periodName(c.p);
  }
  EXPECT_EQ(periodStart(Period::All, kWed), 0);
  EXPECT_GT(periodEnd(Period::All, kWed), kWed);
  // December rolls over into the next year's January.
  EXPECT_EQ(periodEnd(Period::Month, 1798761599), 1798761600);
}

TEST(Periods, TimesBefore1970CountDownward) {
  // Days must be rounded down: -1 / 86400 truncates to 0 in C++, which would put this second on
  // 1970-01-01 instead of the day that starts at -86400.
  EXPECT_EQ(periodKey(Period::Day, -1), "1969-12-31");
  EXPECT_EQ(periodStart(Period::Day, -1), -86400);
}

}  // namespace
