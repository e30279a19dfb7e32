#pragma once
// Light or dark: what the system asks for, and the set of colours the scenes
// draw in. The client core decides (state/colour_scheme.h): the player's choice,
// or the system's when he leaves it to the system.
#include <functional>

#include "platform/subscription.h"

namespace platform {

enum class ColourScheme { Light, Dark };

class Appearance {
 public:
  virtual ~Appearance() = default;
  // The system's setting now (light where a system has none).
  virtual ColourScheme systemScheme() const = 0;
  // Called when the system's setting changes while the app runs.
  virtual Subscription onSystemSchemeChange(std::function<void(ColourScheme)> handler) = 0;
  // The scenes draw in this set from now on, the current scene included.
  virtual void setScheme(ColourScheme scheme) = 0;
  virtual ColourScheme scheme() const = 0;
};

}  // namespace platform
