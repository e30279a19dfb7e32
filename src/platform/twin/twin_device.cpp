/*
 * Registers pause and focus handlers and delivers the events a test sends. Both kinds go through
 * the same add and send helpers, each with its own list.
 */
#include "platform/twin/twin_device.h"

#include <algorithm>

namespace platform::twin {

Subscription TwinDevice::add(const std::shared_ptr<Handlers>& list, std::function<void(bool)> handler) {
  const int id = nextId_++;
  list->emplace_back(id, std::move(handler));
  std::weak_ptr<Handlers> weak = list;
  return Subscription([weak, id] {
    if (auto l = weak.lock()) std::erase_if(*l, [id](const auto& e) { return e.first == id; });
  });
}

void TwinDevice::send(const std::shared_ptr<Handlers>& list, bool value) {
  // Iterating over a copy lets handlers subscribe or unsubscribe; one removed during the round is
  // still called this time.
  const auto copy = *list;
  for (const auto& [id, handler] : copy) handler(value);
}

Subscription TwinDevice::onPause(std::function<void(bool)> handler) { return add(pause_, std::move(handler)); }
Subscription TwinDevice::onFocus(std::function<void(bool)> handler) { return add(focus_, std::move(handler)); }
void TwinDevice::sendPause(bool paused) { send(pause_, paused); }
void TwinDevice::sendFocus(bool focused) { send(focus_, focused); }

}  // namespace platform::twin
