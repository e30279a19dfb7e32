#pragma once
// A third Socket.IO client for the test's own questions to the server (a
// game's stored state, a player's statistics), in the name of a device.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "local_server.h"

namespace platform::qt {
class QtSocketIoClient;
}

namespace online_test {

using Json = nlohmann::ordered_json;

class ServerProbe {
 public:
  explicit ServerProbe(const LocalServer& server);
  ~ServerProbe();

  // Sends the form with the app's envelope for that device identifier and
  // runs the Qt event loop until the answer (throws after 10 s).
  Json request(Json form, const std::string& deviceId);

 private:
  const LocalServer& server_;
  std::unique_ptr<platform::qt::QtSocketIoClient> socket_;
  std::string answer_;
  bool answered_ = false;
};

}  // namespace online_test
