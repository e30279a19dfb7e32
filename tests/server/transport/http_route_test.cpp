/*
 * Checks routeRequest against one table: each row gives a target and the GET, upgrade and draining
 * flags, with the route expected for them. A single loop runs the rows, comparing the kind and,
 * for refusals, the status and a part of the body. The rows share no state, so their order is
 * free.
 */
#include "transport/http_route.h"

#include <gtest/gtest.h>

namespace verdano::transport {
namespace {

// Some rows pin which reason wins. The polling row is not an upgrade either, yet must be told
// "Transport unknown", so the transport is judged before the upgrade flag. EIO=44 shows that the
// version is compared whole, and /socket.iox/ that the path is.
TEST(RouteRequest, RefusesBeforeTheUpgradeWithEngineIoReasons) {
  using K = Route::Kind;
  const struct {
    const char* target;
    bool isGet, isUpgrade, draining;
    K kind;
    int status;
    const char* bodyPart;
  } cases[] = {
      {"/socket.io/?EIO=4&transport=websocket", true, true, false, K::Upgrade, 0, ""},
      {"/socket.io/?transport=websocket&EIO=4&t=abc", true, true, false, K::Upgrade, 0, ""},
      {"/socket.io?EIO=4&transport=websocket", true, true, false, K::Upgrade, 0, ""},
      {"/health", true, false, false, K::Health, 0, ""},
      {"/health?x=1", true, false, true, K::Health, 0, ""},
      {"/health", false, false, false, K::Refuse, 405, ""},
      {"/metrics", true, false, false, K::Metrics, 0, ""},
      {"/metrics", true, false, true, K::Metrics, 0, ""},
      {"/metrics", false, false, false, K::Refuse, 405, ""},
      {"/socket.io/?EIO=3&transport=websocket", true, true, false, K::Refuse, 400, "\"code\":5"},
      {"/socket.io/?transport=websocket", true, true, false, K::Refuse, 400, "\"code\":5"},
      {"/socket.io/?EIO=44&transport=websocket", true, true, false, K::Refuse, 400, "\"code\":5"},
      {"/socket.io/?EIO=4&transport=polling", true, false, false, K::Refuse, 400, "Transport unknown"},
      {"/socket.io/?EIO=4", true, true, false, K::Refuse, 400, "Transport unknown"},
      {"/socket.io/?EIO=4&transport=websocket&sid=abc", true, true, false, K::Refuse, 400, "Session ID unknown"},
      {"/socket.io/?EIO=4&transport=websocket", true, false, false, K::Refuse, 400, "Bad request"},
      {"/socket.io/?EIO=4&transport=websocket", false, true, false, K::Refuse, 400, "Bad request"},
      {"/socket.io/?EIO=4&transport=websocket", true, true, true, K::Refuse, 503, "shutting down"},
      {"/", true, true, false, K::Refuse, 404, ""},
      {"/socket.iox/?EIO=4&transport=websocket", true, true, false, K::Refuse, 404, ""},
      {"", true, false, false, K::Refuse, 404, ""},
  };
  for (const auto& c : cases) {
    const Route r = routeRequest({c.target, c.isGet, c.isUpgrade, c.draining});
    EXPECT_EQ(r.kind, c.kind) << c.target;
    // Accepted routes carry 0 and an empty text as fillers, which are not compared.
    if (c.kind != K::Refuse) continue;
    EXPECT_EQ(r.refusal.status, c.status) << c.target;
    // Searching for an empty bodyPart finds it at 0, so the 404 and 405 rows accept any body.
    EXPECT_NE(r.refusal.body.find(c.bodyPart), std::string::npos) << c.target << " -> " << r.refusal.body;
  }
}

}  // namespace
}  // namespace verdano::transport
