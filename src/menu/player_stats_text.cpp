/*
 * Turns figures and language codes from the server into what the dialogs draw: short texts, a flag
 * path, a bar fraction and whole minutes. The functions share no state, and each settles its own
 * odd input.
 */
#include "menu/player_stats_text.h"

#include <cmath>

#include "locale/language.h"

namespace menu {

namespace {
constexpr double kAgeTolerance = 1e-6;
}  // namespace

std::string averageTurnTimeText(int minutes, const Language& lang) {
  if (minutes < 1) return "-";
  const int hours = minutes / 60;
  const int rest = minutes - hours * 60;
  std::string text;
  if (hours > 0) {
    text = std::to_string(hours) + lang.getString("hours_short");
    // The space only parts two figures: 120 minutes leave a rest of 0, so nothing trails the
    // hours.
    if (rest > 0) text += " ";
  }
  if (rest > 0) text += std::to_string(rest) + lang.getString("minutes_short");
  return text;
}

std::string positionText(int position) { return position < 1 ? std::string("-") : std::to_string(position); }

std::string flagPicture(const std::string& language) {
  if (language == "ua" || language == "en") return "flags/" + language + "_flag";
  return "flags/ru_flag";
}

float levelFill(double points, double levelStart, double nextLevel) {
  const double size = nextLevel - levelStart;
  // Checked before the size test below, so a NaN or infinite size gives an empty bar, not a full
  // one.
  if (!std::isfinite(size)) return 0.0f;
  // A level that ends where it begins has nothing left to gather.
  if (size <= 0) return 1.0f;
  // In a level from 100 to 300, 150 points give 50 / 200 = 0.25.
  const double fill = (points - levelStart) / size;
  if (!std::isfinite(fill) || fill <= 0) return 0.0f;
  return fill >= 1 ? 1.0f : static_cast<float>(fill);
}

long long minutesRoundedUp(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // The age is a sum of frame times: 120 s may read 120.0000001.
  return static_cast<long long>(std::ceil((seconds - kAgeTolerance) / 60.0));
}

}  // namespace menu
