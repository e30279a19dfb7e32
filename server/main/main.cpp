#include "main/request_log.h"
#include "main/server_app.h"
#include "main/storage_health.h"

int main(int argc, char** argv) {
  using namespace verdano::server;
  return runServer(argc, argv, [](const ServerSettings& settings, Logger& logger) {
    OpenedStorage opened = openStorageFrom(settings);
    logger.write(verdano::transport::LogLevel::info, "storage open: " + settings.dbBackend);
    logger.write(verdano::transport::LogLevel::warning,
                 "the game actions are not implemented yet: every request is answered \"not implemented yet\"");
    return Services{std::make_shared<NotImplementedHandler>(), opened.health};
  });
}
