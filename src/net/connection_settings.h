#pragma once
// Build settings of the connection: the server endpoints, the client
// credential sent with every request and an extra certificate authority.
// They come from the app's settings file; nothing secret is compiled in.
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct ConnectionSettings {
  // "wss://host/socket.io/"; empty: no server, the connection stays offline.
  std::string endpoint;
  // Used in test mode; empty: the endpoint's host and path on port 8080.
  std::string testEndpoint;
  std::string clientId;
  std::string clientSecret;
  std::string caFile;
  // The ad and push services' identifiers (the house ads and the local push
  // service read them as names; a phone build's SDKs as their accounts).
  std::string adAppId = "verdano-house";
  std::string bannerUnitId = "menu-banner";
  std::string interstitialUnitId = "between-scenes";
  std::string pushAppId = "verdano";

  std::string endpointFor(bool testMode) const;
  // "Basic " + Base64 of "id:secret".
  std::string authorization() const;

  // A JSON object with the members "endpoint", "testEndpoint", "clientId",
  // "clientSecret", "caFile", "adAppId", "bannerUnitId", "interstitialUnitId",
  // "pushAppId" (all optional text). Nothing when the text is
  // not such an object.
  static std::optional<ConnectionSettings> fromJson(std::string_view text);
};

// The same URL on port 8080 (an existing port is replaced); empty when the
// text is not a URL with a scheme and host.
std::string withTestPort(std::string_view url);

}  // namespace net
