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
  enum class Kind { Health, Metrics, Upgrade, Refuse } kind = Kind::Refuse;
  Refusal refusal;  // for Kind::Refuse
};

Route routeRequest(const RouteInput& input);

}  // namespace verdano::transport
