#pragma once
// Light or dark for the scenes: the player's choice under the preference
// "colourScheme" ("system", "light", "dark"), where "system" (the default)
// follows the system's setting, also when it changes while the app runs.
#include <string>
#include <string_view>

#include "platform/appearance.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}

namespace colour_scheme {

inline constexpr std::string_view kSystem = "system";
inline constexpr std::string_view kLight = "light";
inline constexpr std::string_view kDark = "dark";

// What a choice comes to on a system in that scheme; an unknown choice
// (a damaged settings file) follows the system.
platform::ColourScheme resolve(std::string_view choice, platform::ColourScheme system);

// The stored choice, "system" when none (or an unknown one) is stored.
std::string storedChoice(const platform::Services& services);

// Stores the choice and sets the scheme it comes to at once.
void choose(platform::Services& services, std::string_view choice);

// Sets the scheme from the stored choice at start, and again whenever the
// system's setting changes; lives as long as the app.
class Follower {
 public:
  explicit Follower(platform::Services& services);
  void apply();

 private:
  platform::Services& services_;
  platform::Subscription systemChanges_;
};

}  // namespace colour_scheme
