#pragma once
// The Socket.IO-over-WebSocket server. Beast and Asio stay behind this header.
#include <chrono>
#include <memory>

#include "transport/message_handler.h"
#include "transport/transport_config.h"

namespace verdano::transport {

class TransportServer {
 public:
  TransportServer(TransportConfig config, std::shared_ptr<MessageHandler> handler);
  ~TransportServer();  // stops at once if stop() was not called
  TransportServer(const TransportServer&) = delete;
  TransportServer& operator=(const TransportServer&) = delete;

  // Binds the listeners and starts the threads; throws std::runtime_error when a
  // port cannot be bound or the certificate cannot be loaded.
  void start();

  // Ports actually bound (useful with port 0); -1 when that listener is off.
  int plainPort() const;
  int tlsPort() const;

  // The first step of a stop that a load balancer sees: /health answers 503
  // "draining" and new upgrades are refused with 503, while the listeners stay
  // open and the open connections are served as before.
  void beginDrain();
  // Graceful stop: no new connections or requests, waits up to `drain` for the
  // requests being handled, closes every connection (each within closeTimeout),
  // then joins the threads.
  void stop(std::chrono::milliseconds drain);

  std::size_t connectionCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace verdano::transport
