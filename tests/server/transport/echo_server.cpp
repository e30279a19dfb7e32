// verdano-server with a handler that answers every request with the request
// itself, for the tests that drive the transport with real clients. A request
// may ask for a delay ("sleepMs", at most 5000) or a failure ("action": "throw").
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "main/server_app.h"

namespace {

using verdano::transport::Json;

class EchoHandler final : public verdano::transport::MessageHandler {
 public:
  Json handle(const verdano::transport::Request& request) override {
    const Json& m = request.message;
    if (m.value("action", "") == "throw") throw std::runtime_error("asked to fail");
    if (const auto it = m.find("sleepMs"); it != m.end()) {
      long ms = it->is_number_integer() ? it->get<long>() : it->is_string() ? std::stol(it->get<std::string>()) : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(ms, 0L, 5000L)));
    }
    return m;
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace verdano::server;
  return runServer(argc, argv, [](const ServerSettings&, Logger&) {
    return Services{std::make_shared<EchoHandler>(), {}, {}};
  });
}
