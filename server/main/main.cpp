#include "main/request_log.h"
#include "main/server_app.h"

int main(int argc, char** argv) {
  using namespace verdano::server;
  return runServer(argc, argv, [](const ServerSettings&, Logger& logger) {
    logger.write(verdano::transport::LogLevel::warning,
                 "the game actions are not implemented yet: every request is answered \"not implemented yet\"");
    return Services{std::make_shared<NotImplementedHandler>(), {}};
  });
}
