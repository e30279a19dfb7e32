#include "transport/http_route.h"

#include <gtest/gtest.h>

namespace verdano::transport {
namespace {

TEST(RouteRequest, RefusesBeforeTheUpgradeWithEngineIoReasons) {
  using K = Route::Kind;
  const struct {
    const char* target;
    bool isGet, isUpgrade, draining;
    K kind;
    int status;
    const char* bodyPart;
  } cases[] = {
      {"/socket.io/?EIO=4&transport=websocket", true, true, false, K::upgrade, 0, ""},
      {"/socket.io/?transport=websocket&EIO=4&t=abc", true, true, false, K::upgrade, 0, ""},
      {"/socket.io?EIO=4&transport=websocket", true, true, false, K::upgrade, 0, ""},
      {"/health", true, false, false, K::health, 0, ""},
      {"/health?x=1", true, false, true, K::health, 0, ""},
      {"/health", false, false, false, K::refuse, 405, ""},
      {"/metrics", true, false, false, K::metrics, 0, ""},
      {"/metrics", true, false, true, K::metrics, 0, ""},
      {"/metrics", false, false, false, K::refuse, 405, ""},
      {"/socket.io/?EIO=3&transport=websocket", true, true, false, K::refuse, 400, "\"code\":5"},
      {"/socket.io/?transport=websocket", true, true, false, K::refuse, 400, "\"code\":5"},
      {"/socket.io/?EIO=44&transport=websocket", true, true, false, K::refuse, 400, "\"code\":5"},
      {"/socket.io/?EIO=4&transport=polling", true, false, false, K::refuse, 400, "Transport unknown"},
      {"/socket.io/?EIO=4", true, true, false, K::refuse, 400, "Transport unknown"},
      {"/socket.io/?EIO=4&transport=websocket&sid=abc", true, true, false, K::refuse, 400, "Session ID unknown"},
      {"/socket.io/?EIO=4&transport=websocket", true, false, false, K::refuse, 400, "Bad request"},
      {"/socket.io/?EIO=4&transport=websocket", false, true, false, K::refuse, 400, "Bad request"},
      {"/socket.io/?EIO=4&transport=websocket", true, true, true, K::refuse, 503, "shutting down"},
      {"/", true, true, false, K::refuse, 404, ""},
      {"/socket.iox/?EIO=4&transport=websocket", true, true, false, K::refuse, 404, ""},
      {"", true, false, false, K::refuse, 404, ""},
  };
  for (const auto& c : cases) {
    const Route r = routeRequest({c.target, c.isGet, c.isUpgrade, c.draining});
    EXPECT_EQ(r.kind, c.kind) << c.target;
    if (c.kind != K::refuse) continue;
    EXPECT_EQ(r.refusal.status, c.status) << c.target;
    EXPECT_NE(r.refusal.body.find(c.bodyPart), std::string::npos) << c.target << " -> " << r.refusal.body;
  }
}

}  // namespace
}  // namespace verdano::transport
