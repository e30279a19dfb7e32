#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "transport/log_sink.h"

namespace verdano::transport {

struct HealthReport {
  bool ok = true;
  std::string text = "ok";
};

struct TlsFiles {
  std::string certificateChain;  // PEM: the certificate, then any intermediates
  std::string privateKey;        // PEM
};

struct TransportConfig {
  std::string bindAddress = "0.0.0.0";
  // 0 picks a free port (see TransportServer::plainPort); -1 switches the listener off.
  int plainPort = -1;
  int tlsPort = -1;
  TlsFiles tls;

  std::chrono::milliseconds pingInterval{25000};
  std::chrono::milliseconds pingTimeout{20000};
  std::chrono::milliseconds connectTimeout{45000};   // for the client's "40"
  std::chrono::milliseconds handshakeTimeout{10000}; // TCP/TLS/HTTP up to the upgrade
  std::chrono::milliseconds closeTimeout{5000};      // a close handshake, then the socket goes

  std::size_t maxPayload = 1000000;          // bytes of one frame
  std::size_t maxHeaderBytes = 8192;         // the HTTP request before the upgrade
  std::size_t maxQueuedBytes = 4u << 20;     // unsent answers of one connection
  std::size_t maxInFlightPerConnection = 16; // requests being handled; reading pauses beyond
  std::size_t maxConnections = 20000;

  unsigned ioThreads = 1;
  unsigned workerThreads = 4;  // 0: handlers run on the network threads (only for handlers that never block)

  std::function<HealthReport()> health;  // GET /health; "ok" when unset
  LogSink log;
};

}  // namespace verdano::transport
