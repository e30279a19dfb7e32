#pragma once
// How often a closed socket may be asked to open: the first attempt at once,
// then after a delay that grows from 1 s to 5 s with a random spread of
// +-50 %. The frame loop asks every frame; without this a server that is down
// would get thirty attempts a second from every client.
#include <cstdint>
#include <functional>

#include "platform/socket.h"

namespace net {

class ReconnectPolicy {
 public:
  // random() gives numbers in [0, 1).
  ReconnectPolicy(const platform::SocketOptions& options, std::function<double()> random);
  // With its own generator, seeded from the device.
  explicit ReconnectPolicy(const platform::SocketOptions& options);

  // now: seconds on any steady clock.
  bool mayAttempt(double now) const { return now + 1e-9 >= nextAttemptAt_; }
  // Records an attempt at now and sets the earliest time of the next one.
  void attempted(double now);
  // The socket opened: the delays start again from the shortest.
  void succeeded() { attempts_ = 0; }

  int attempts() const { return attempts_; }
  double nextAttemptAt() const { return nextAttemptAt_; }
  // The delay after the given number of failed attempts (before the spread).
  double baseDelay(int attempts) const;

 private:
  double delay();

  double min_;
  double max_;
  double spread_;
  std::function<double()> random_;
  int attempts_ = 0;
  double nextAttemptAt_ = 0;
};

}  // namespace net
