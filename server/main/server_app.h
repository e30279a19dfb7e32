#pragma once
// The executable's life: settings, listeners, signals, graceful shutdown.
// Shared by verdano-server and the test executables, which differ only in the
// handler they plug in.
#include <functional>
#include <memory>

#include "main/logger.h"
#include "main/settings.h"
#include "transport/message_handler.h"
#include "transport/transport_config.h"

namespace verdano::server {

struct Services {
  std::shared_ptr<transport::MessageHandler> handler;
  std::function<transport::HealthReport()> health;  // e.g. the storage's; unset: always "ok"
  // Notices waiting in the push outbox, for the metrics page; unset: 0 (no
  // outbox yet).
  std::function<std::size_t()> queuedNotices;
};

using ServicesFactory = std::function<Services(const ServerSettings&, Logger&)>;

transport::TransportConfig transportConfigFrom(const ServerSettings& settings);

// Parses the command line, starts serving and blocks until SIGTERM or SIGINT;
// returns the process exit code.
int runServer(int argc, const char* const* argv, const ServicesFactory& makeServices);

}  // namespace verdano::server
