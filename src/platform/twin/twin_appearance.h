#pragma once
// An appearance whose system setting a test sets (and changes, which tells
// the subscribers), recording the scheme the core chose.
#include <memory>
#include <utility>
#include <vector>

#include "platform/appearance.h"

namespace platform::twin {

class TwinAppearance final : public Appearance {
 public:
  ColourScheme systemScheme() const override { return system_; }
  Subscription onSystemSchemeChange(std::function<void(ColourScheme)> handler) override;
  void setScheme(ColourScheme scheme) override { scheme_ = scheme; }
  ColourScheme scheme() const override { return scheme_; }

  // The system's setting changes: the subscribers hear of it.
  void setSystemScheme(ColourScheme scheme);

 private:
  using Handlers = std::vector<std::pair<int, std::function<void(ColourScheme)>>>;
  ColourScheme system_ = ColourScheme::Light;
  ColourScheme scheme_ = ColourScheme::Light;
  int nextId_ = 0;
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace platform::twin
