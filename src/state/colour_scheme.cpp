/*
 * Turns the stored choice and the system's scheme into the one scheme handed to the appearance
 * service. A choice by the player and a change of the system's setting both end in applyChoice, so
 * they resolve alike. Either service may be null: without preferences the choice counts as
 * "system", without appearance no scheme is set.
 */
#include "state/colour_scheme.h"

#include "platform/preferences.h"
#include "platform/services.h"
#include "state/preferences_table.h"

namespace colour_scheme {

platform::ColourScheme resolve(std::string_view choice, platform::ColourScheme system) {
  if (choice == kLight) return platform::ColourScheme::Light;
  if (choice == kDark) return platform::ColourScheme::Dark;
  return system;
}

std::string storedChoice(const platform::Services& services) {
  if (!services.preferences) return std::string(kSystem);
  const std::string choice = prefs::getString(*services.preferences, prefs::kColourScheme);
  return choice == kLight || choice == kDark ? choice : std::string(kSystem);
}

namespace {

void applyChoice(platform::Services& services, std::string_view choice) {
  if (!services.appearance) return;
  services.appearance->setScheme(resolve(choice, services.appearance->systemScheme()));
}

}  // namespace

void choose(platform::Services& services, std::string_view choice) {
  if (services.preferences) services.preferences->setString(prefs::kColourScheme.name, choice);
  applyChoice(services, choice);
}

Follower::Follower(platform::Services& services) : services_(services) {
  // The callback ignores the scheme it is given: apply reads the stored choice again, so a stored
  // "light" or "dark" outlasts a system change.
  if (services_.appearance)
    systemChanges_ = services_.appearance->onSystemSchemeChange([this](platform::ColourScheme) { apply(); });
  apply();
}

void Follower::apply() { applyChoice(services_, storedChoice(services_)); }

}  // namespace colour_scheme
