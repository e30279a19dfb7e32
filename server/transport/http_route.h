#pragma once
// Decides what the first HTTP request of a connection gets, before any upgrade.
#include <string>

namespace verdano::transport {

struct Refusal {
  int status = 400;
  std::string body;
  std::string contentType = "application/json";
};

struct RouteInput {
  std::string target;  // path and query as sent
  bool isGet = true;
  bool isUpgrade = false;
  bool draining = false;
};

struct Route {
  enum class Kind { health, metrics, upgrade, refuse } kind = Kind::refuse;
  Refusal refusal;  // for Kind::refuse
};

Route routeRequest(const RouteInput& input);

}  // namespace verdano::transport
