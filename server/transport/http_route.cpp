/*
 * Decides from the target and flags of a request whether it gets the health page, the metrics
 * page, a WebSocket upgrade or a refusal. routeRequest splits the target at the first '?',
 * compares the path exactly, and for the Socket.IO path checks the query values one after another
 * through queryValue, so the first check that fails picks the error the client sees. Nothing is
 * kept between calls.
 */
#include "transport/http_route.h"

#include <optional>
#include <string_view>

namespace verdano::transport {

namespace {

// The raw value of `key` in a query string; nullopt when the key is absent.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view key) {
  // Pairs are read left to right and the first match wins: "EIO=4&EIO=3" gives "4". Nothing is
  // percent-decoded.
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    // Without '=' the whole pair is the name, so a bare "sid" counts as present with an empty
    // value.
    if (pair.substr(0, eq) == key) {
      return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

// Engine.IO's own error bodies, so clients report a meaningful reason.
Route refuse(int status, int code, std::string_view message) {
  Route route;
  route.refusal.status = status;
  route.refusal.body = "{\"code\":" + std::to_string(code) + ",\"message\":\"" + std::string(message) + "\"}";
  return route;
}

}  // namespace

Route routeRequest(const RouteInput& input) {
  const std::string_view target = input.target;
  const auto qmark = target.find('?');
  const std::string_view path = target.substr(0, qmark);
  const std::string_view query = qmark == std::string_view::npos ? std::string_view{} : target.substr(qmark + 1);

  if (path == "/health") {
    if (!input.isGet) return refuse(405, 3, "Bad request");
    Route route;
    route.kind = Route::Kind::Health;
    return route;
  }
  if (path == "/metrics") {
    if (!input.isGet) return refuse(405, 3, "Bad request");
    Route route;
    route.kind = Route::Kind::Metrics;
    return route;
  }
  if (path != "/socket.io/" && path != "/socket.io") {
    Route route;
    route.refusal = {404, "not found\n", "text/plain"};
    return route;
  }
  // Checked after /health and /metrics, which therefore still answer during a drain.
  if (input.draining) return refuse(503, 3, "Server shutting down");
  if (queryValue(query, "EIO") != std::optional<std::string_view>("4")) {
    return refuse(400, 5, "Unsupported protocol version");
  }
  if (queryValue(query, "transport") != std::optional<std::string_view>("websocket")) {
    return refuse(400, 0, "Transport unknown");
  }
  // Mere presence refuses, even with an empty value.
  if (queryValue(query, "sid")) return refuse(400, 1, "Session ID unknown");
  if (!input.isGet || !input.isUpgrade) return refuse(400, 3, "Bad request");
  Route route;
  route.kind = Route::Kind::Upgrade;
  return route;
}

}  // namespace verdano::transport
