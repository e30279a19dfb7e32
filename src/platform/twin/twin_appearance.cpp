/*
 * Keeps numbered scheme handlers and calls them when a test changes the system scheme; the number
 * lets a Subscription remove its own entry.
 */
#include "platform/twin/twin_appearance.h"

#include <algorithm>

namespace platform::twin {

Subscription TwinAppearance::onSystemSchemeChange(std::function<void(ColourScheme)> handler) {
  const int id = nextId_++;
  handlers_->emplace_back(id, std::move(handler));
  return Subscription([weak = std::weak_ptr<Handlers>(handlers_), id] {
    if (auto list = weak.lock()) std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
  });
}

void TwinAppearance::setSystemScheme(ColourScheme scheme) {
  // Stored first, so handlers that ask systemScheme() get the new value.
  system_ = scheme;
  const auto copy = *handlers_;  // a handler may unsubscribe
  for (const auto& [id, handler] : copy) handler(scheme);
}

}  // namespace platform::twin
