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

// What the transport counts at one moment, for the metrics page.
struct TransportGauges {
  std::size_t connections = 0;       // Socket.IO connections open
  std::size_t waitingForWorker = 0;  // requests queued for a worker thread
};

struct TransportConfig {
  std::string bindAddress = "0.0.0.0";
  // 0 picks a free port (see TransportServer::plainPort); -1 switches the listener off.
  int plainPort = -1;
  int tlsPort = -1;
  TlsFiles tls;

  std::chrono::milliseconds pingInterval{25000};
  std::chrono::milliseconds pingTimeout{20000};
  std::chrono::milliseconds connectTimeout{45000};    // for the client's "40"
  std::chrono::milliseconds handshakeTimeout{10000};  // TCP/TLS/HTTP up to the upgrade
  std::chrono::milliseconds closeTimeout{5000};       // a close handshake, then the socket goes

  // The largest request a client sends is a save form of some 6 KB (see
  // docs/server-operations.md, "Limits"); a frame is parsed on the network
  // thread, so the limit stays near what the protocol needs.
  std::size_t maxPayload = 65536;             // bytes of one frame
  std::size_t maxRequestValues = 1024;        // JSON values of one request (a save has some 250)
  std::size_t maxRequestStringBytes = 16384;  // one string or member name of a request
  std::size_t maxHeaderBytes = 8192;          // the HTTP request before the upgrade
  std::size_t maxQueuedBytes = 4u << 20;      // unsent answers of one connection
  std::size_t maxInFlightPerConnection = 16;  // requests being handled; reading pauses beyond
  std::size_t maxConnections = 20000;
  std::size_t maxConnectionsPerAddress = 50;  // any stage, IPv6 by /64; 0: no cap
  // Each connection reads at most readBytesPerSecond on average, readBurstBytes
  // at once; a frame costs at least minFrameCost. Beyond, reading pauses
  // until the allowance has grown back. 0: no pacing.
  std::size_t readBytesPerSecond = 32768;
  std::size_t readBurstBytes = 262144;
  std::size_t minFrameCost = 1024;

  unsigned ioThreads = 1;
  unsigned workerThreads = 4;  // 0: handlers run on the network threads (only for handlers that never block)

  std::function<HealthReport()> health;  // GET /health; "ok" when unset
  // GET /metrics, given the transport's gauges at the moment; 404 when unset.
  std::function<std::string(const TransportGauges&)> metrics;
  // Called on the worker thread as it takes a request, with how long the
  // request waited for it. Each worker holds its own database connection, so
  // this is the wait for the database pool. Unset: not measured.
  std::function<void(std::chrono::nanoseconds)> workerWait;
  LogSink log;
};

}  // namespace verdano::transport
