/*
 * Reads the settings from JSON text and derives from them the URL to open and the Basic
 * credential. Problems come back as values: text that is no JSON object gives nothing, and a URL
 * without scheme or host gives empty text.
 */
#include "net/connection_settings.h"

#include <nlohmann/json.hpp>

#include "platform/base64.h"

namespace net {

std::string withTestPort(std::string_view url) {
  const std::size_t scheme = url.find("://");
  // A scheme at position 0 means there is no text before "://".
  if (scheme == std::string_view::npos || scheme == 0) return {};
  const std::size_t hostStart = scheme + 3;
  std::size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string_view::npos) pathStart = url.size();
  std::string_view authority = url.substr(hostStart, pathStart - hostStart);
  std::string_view host = authority;
  // The closing bracket ends the host here, because the colons inside the address would mislead
  // the search for a port.
  if (!authority.empty() && authority.front() == '[') {  // an IPv6 literal keeps its brackets
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(0, close + 1);
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
  }
  if (host.empty()) return {};
  std::string out(url.substr(0, hostStart));
  out.append(host).append(":8080").append(url.substr(pathStart));
  return out;
}

std::string ConnectionSettings::endpointFor(bool testMode) const {
  if (!testMode) return endpoint;
  return testEndpoint.empty() ? withTestPort(endpoint) : testEndpoint;
}

std::string ConnectionSettings::authorization() const {
  return "Basic " + platform::base64Encode(clientId + ":" + clientSecret);
}

std::optional<ConnectionSettings> ConnectionSettings::fromJson(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which fails the object check.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  ConnectionSettings s;
  auto read = [&](const char* key, std::string& into) {
    const auto it = json.find(key);
    // A missing member or one that is not text keeps its default.
    if (it != json.end() && it->is_string()) into = it->get<std::string>();
  };
  read("endpoint", s.endpoint);
  read("testEndpoint", s.testEndpoint);
  read("clientId", s.clientId);
  read("clientSecret", s.clientSecret);
  read("caFile", s.caFile);
  read("adAppId", s.adAppId);
  read("bannerUnitId", s.bannerUnitId);
  read("interstitialUnitId", s.interstitialUnitId);
  read("pushAppId", s.pushAppId);
  return s;
}

}  // namespace net
