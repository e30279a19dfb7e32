/*
 * Maps a UTC time to the key, first second and end of the statistics period that holds it. Each
 * function turns the seconds into a day number counted from 1970-01-01, does the calendar work on
 * whole days and multiplies back by kDay. The end is exclusive: for every period but All it equals
 * the start of the next one.
 */
#include "storage/periods.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace server::storage {
namespace {

using namespace std::chrono;

constexpr std::int64_t kDay = 86400;

// Rounds down, where C++ division rounds towards zero. For -1 and 86400, q starts at 0, the
// remainder is -1 and the signs differ, so the result is -1: the last second of 1969 falls in day
// -1, not in day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t dayNumber(UnixTime t) { return floorDiv(t, kDay); }

year_month_day civil(std::int64_t day) { return year_month_day{sys_days{days{day}}}; }

std::int64_t dayOf(year_month_day ymd) { return sys_days{ymd}.time_since_epoch().count(); }

// Monday = 0; 1970-01-01 was a Thursday.
std::int64_t isoWeekday(std::int64_t day) { return (day + 3) - floorDiv(day + 3, 7) * 7; }

// Arguments beyond those the pattern uses are ignored by snprintf, so one helper serves patterns
// with one, two or three numbers.
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

}  // namespace

std::string_view periodName(Period p) {
  switch (p) {
    case Period::Day: return "day";
    case Period::Week: return "week";
    case Period::Month: return "month";
    case Period::Year: return "year";
    case Period::All: return "all";
  }
  return "all";
}

std::string periodKey(Period p, UnixTime t) {
  const std::int64_t day = dayNumber(t);
  const year_month_day ymd = civil(day);
  const int y = int(ymd.year());
  const int m = int(unsigned(ymd.month()));
  const int d = int(unsigned(ymd.day()));
  switch (p) {
    case Period::Day: return format("%04d-%02d-%02d", y, m, d);
    case Period::Week: {
      // The ISO week belongs to the year of its Thursday.
      const std::int64_t thursday = day - isoWeekday(day) + 3;
      const year_month_day th = civil(thursday);
      const std::int64_t jan1 = dayOf(th.year() / January / 1);
      // Friday 2027-01-01 has its Thursday on 2026-12-31, which is 364 days after 2026-01-01. 364
      // / 7 + 1 gives 53, so the key is "2026-W53", with the year taken from the Thursday too.
      const int week = int((thursday - jan1) / 7 + 1);
      return format("%04d-W%02d", int(th.year()), week);
    }
    case Period::Month: return format("%04d-%02d", y, m);
    case Period::Year: return format("%04d", y);
    case Period::All: return "all";
  }
  return "all";
}

UnixTime periodStart(Period p, UnixTime t) {
  const std::int64_t day = dayNumber(t);
  const year_month_day ymd = civil(day);
  switch (p) {
    case Period::Day: return day * kDay;
    case Period::Week: return (day - isoWeekday(day)) * kDay;
    case Period::Month: return dayOf(ymd.year() / ymd.month() / 1) * kDay;
    case Period::Year: return dayOf(ymd.year() / January / 1) * kDay;
    case Period::All: return 0;
  }
  return 0;
}

UnixTime periodEnd(Period p, UnixTime t) {
  const std::int64_t day = dayNumber(t);
  const year_month_day ymd = civil(day);
  switch (p) {
    case Period::Day: return (day + 1) * kDay;
    case Period::Week: return (day - isoWeekday(day) + 7) * kDay;
    case Period::Month: {
      // Adding a month carries over the year, so 2026-12 becomes 2027-01. Day 1 exists in every
      // month, so the date is always valid.
      const year_month next = ymd.year() / ymd.month() + months{1};
      return dayOf(next / 1) * kDay;
    }
    case Period::Year: return dayOf((ymd.year() + years{1}) / January / 1) * kDay;
    case Period::All: return std::numeric_limits<UnixTime>::max();
  }
  return std::numeric_limits<UnixTime>::max();
}

}  // namespace server::storage
