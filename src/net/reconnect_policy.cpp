#include "net/reconnect_policy.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace net {

ReconnectPolicy::ReconnectPolicy(const platform::SocketOptions& o, std::function<double()> random)
    : min_(std::max(0.0, o.reconnectionDelay)),
      max_(std::max(min_, o.reconnectionDelayMax)),
      spread_(std::clamp(o.randomizationFactor, 0.0, 1.0)),
      random_(std::move(random)) {}

ReconnectPolicy::ReconnectPolicy(const platform::SocketOptions& o)
    : ReconnectPolicy(o, [engine = std::make_shared<std::mt19937>(std::random_device{}())] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
      }) {}

double ReconnectPolicy::baseDelay(int attempts) const {
  // Doubling from min_, capped; the exponent is capped too so it never overflows.
  return std::min(max_, min_ * std::pow(2.0, std::min(attempts, 30)));
}

double ReconnectPolicy::delay() {
  const double base = baseDelay(attempts_);
  const double r = std::clamp(random_ ? random_() : 0.5, 0.0, 1.0);
  // Spread evenly over [base * (1 - spread), base * (1 + spread)], never above the cap.
  return std::min(max_, base * (1.0 + spread_ * (2.0 * r - 1.0)));
}

void ReconnectPolicy::attempted(double now) {
  nextAttemptAt_ = now + delay();
  if (attempts_ < 1000) ++attempts_;
}

}  // namespace net
