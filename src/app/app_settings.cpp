/*
 * Turns the settings text into an AppSettings, all or nothing: the first bad member ends the parse
 * with no value. Missing members keep their defaults, and unknown top-level keys are ignored.
 */
#include "app/app_settings.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key succeeds and leaves out as it was, so an optional member keeps its empty default.
// A key that is present with another type, null included, fails and is named in error.
bool readText(const nlohmann::json& object, const char* key, std::string& out, std::string* error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    if (error) *error = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<AppSettings> AppSettings::fromJson(std::string_view text, std::string* error) {
  // The false turns off exceptions, so malformed text comes back as a discarded value. Text such
  // as [1] parses but is refused by the object test.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = "the settings are not a JSON object";
    return std::nullopt;
  }
  AppSettings settings;
  if (const auto it = json.find("connection"); it != json.end()) {
    if (it->is_object()) {
      // Checked here, before the conversion below, so that the error can name the member at fault.
      for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) {
          if (error) *error = "\"connection\" member \"" + key + "\" is not a text";
          return std::nullopt;
        }
      }
    }
    // ConnectionSettings::fromJson takes text, so the member is written out again. A value that is
    // no object, such as 5, skips the loop above and ends in the error below.
    auto connection = it->is_object() ? net::ConnectionSettings::fromJson(it->dump()) : std::nullopt;
    if (!connection) {
      if (error) *error = "\"connection\" is not a valid object";
      return std::nullopt;
    }
    settings.connection = std::move(*connection);
  }
  // The || stops at the first failure, so error names the first bad member in this order.
  if (!readText(json, "supportEmail", settings.supportEmail, error) ||
      !readText(json, "storePage", settings.storePage, error) ||
      !readText(json, "creditsPage", settings.creditsPage, error)) {
    return std::nullopt;
  }
  return settings;
}
