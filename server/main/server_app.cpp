#include "main/server_app.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "main/metrics.h"
#include "main/request_log.h"
#include "transport/transport_server.h"

namespace verdano::server {

transport::TransportConfig transportConfigFrom(const ServerSettings& s) {
  using std::chrono::milliseconds;
  transport::TransportConfig c;
  c.bindAddress = s.bindAddress;
  c.plainPort = s.port;
  c.tlsPort = s.tlsPort;
  c.tls = {s.certificate, s.privateKey};
  c.pingInterval = milliseconds(s.pingIntervalMs);
  c.pingTimeout = milliseconds(s.pingTimeoutMs);
  c.connectTimeout = milliseconds(s.connectTimeoutMs);
  c.closeTimeout = milliseconds(s.closeTimeoutMs);
  c.handshakeTimeout = milliseconds(s.handshakeTimeoutMs);
  c.maxPayload = s.maxPayload;
  c.maxConnections = s.maxConnections;
  c.maxQueuedBytes = s.maxQueuedBytes;
  c.maxConnectionsPerAddress = s.maxConnectionsPerAddress;
  c.readBytesPerSecond = s.readBytesPerSecond;
  c.readBurstBytes = s.readBurstBytes;
  c.ioThreads = s.ioThreads;
  c.workerThreads = s.workerThreads;
  return c;
}

int runServer(int argc, const char* const* argv, const ServicesFactory& makeServices) {
  // Block the stop signals first, before any thread starts, so that every
  // thread inherits the mask and only sigwait below sees them; a stop asked
  // for during start-up is then served once the server is up.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const SettingsOutcome parsed = parseSettings(argc, argv);
  if (!parsed.settings) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return parsed.exitCode;
  }
  const ServerSettings& settings = *parsed.settings;
  Logger logger(std::cerr, settings.logLevel);

  try {
    Services services = makeServices(settings, logger);
    auto config = transportConfigFrom(settings);
    config.log = logger.sink();
    Metrics metrics;
    config.health = services.health;
    if (services.health) {
      config.health = [&metrics, check = services.health] {
        transport::HealthReport report = check();
        metrics.recordHealth(report.ok);
        return report;
      };
    }
    config.metrics = [&metrics, queuedNotices = services.queuedNotices](const transport::TransportGauges& t) {
      Metrics::Gauges g;
      g.connections = t.connections;
      g.waitingForWorker = t.waitingForWorker;
      g.queuedNotices = queuedNotices ? queuedNotices() : 0;
      return metrics.render(g);
    };
    config.workerWait = [&metrics](std::chrono::nanoseconds wait) {
      metrics.recordPoolWait(std::chrono::duration<double>(wait).count());
    };
    transport::TransportServer server(config, std::make_shared<RequestLog>(services.handler, logger, &metrics));
    server.start();
    // On stdout whatever the log level, for scripts that start the server on port 0.
    std::cout << "listening on " << settings.bindAddress << ": plain port " << server.plainPort() << ", TLS port "
              << server.tlsPort() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    logger.write(transport::LogLevel::Info, std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));

    // First the balancer learns of it (health failing, new connections
    // refused), then the stop below closes the listeners and the old connections.
    // A second signal cuts the wait short.
    if (settings.drainMs > 0) {
      server.beginDrain();
      logger.write(transport::LogLevel::Info, "draining for " + std::to_string(settings.drainMs) + " ms");
      const timespec wait{settings.drainMs / 1000, (settings.drainMs % 1000) * 1000000L};
      if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) {
        logger.write(transport::LogLevel::Info, "second signal: stopping now");
      }
    }

    // A handler stuck beyond every limit must not keep the process alive.
    const auto hardLimit = std::chrono::milliseconds(settings.shutdownTimeoutMs + settings.closeTimeoutMs + 5000);
    std::thread([hardLimit, &logger] {
      std::this_thread::sleep_for(hardLimit);
      logger.write(transport::LogLevel::Error, "shutdown took too long; exiting");
      std::_Exit(3);
    }).detach();

    server.stop(std::chrono::milliseconds(settings.shutdownTimeoutMs));
    logger.write(transport::LogLevel::Info, "stopped");
    return 0;
  } catch (const std::exception& e) {
    logger.write(transport::LogLevel::Error, e.what());
    return 1;
  }
}

}  // namespace verdano::server
