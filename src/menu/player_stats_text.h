#pragma once
// The texts and figures of the statistics and ratings dialogs that depend on
// the server's numbers alone, kept apart from the dialogs so that the rules
// read in one place.
#include <string>

class Language;

namespace menu {

// Whole minutes: "-" below 1; else hours with "hours_short" and minutes with
// "minutes_short", each only when above 0 ("1h 15m", "2h", "45m").
std::string averageTurnTimeText(int minutes, const Language& lang);

// A best or current position: "-" below 1.
std::string positionText(int position);

// The flag picture of a language code: "ua" and "en" have their own, every
// other value (the Russian one, a missing language) shows the Russian flag.
std::string flagPicture(const std::string& language);

// Progress within a level that began at levelStart and ends where the next
// begins. A level of size 0 (or a malformed one) is drawn full; the result
// is always within 0..1.
float levelFill(double points, double levelStart, double nextLevel);

// The ratings' age in whole minutes, rounded up: 0 s is 0, 61 s and 120 s are 2.
long long minutesRoundedUp(double seconds);

}  // namespace menu
