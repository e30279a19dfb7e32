#pragma once
// Settings of the build: the server endpoints and client credential, the
// support address, the store and credits pages. They come from one settings
// file (JSON); nothing secret is compiled in.
#include <optional>
#include <string>
#include <string_view>

#include "net/connection_settings.h"

struct AppSettings {
  net::ConnectionSettings connection;
  std::string supportEmail;
  std::string storePage;
  std::string creditsPage;

  // {"connection": {"endpoint", "testEndpoint", "clientId", "clientSecret",
  // "caFile"}, "supportEmail", "storePage", "creditsPage"}, every member
  // optional. Nothing, with the reason in error, when the text is not such
  // an object.
  static std::optional<AppSettings> fromJson(std::string_view text, std::string* error = nullptr);
};
