#pragma once
// The launch screen: waits for the connection's first verdict (never for
// success) and then loads the menu, once.
#include "platform/scene_object.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}

class SplashScreenController {
 public:
  explicit SplashScreenController(platform::Services& services);

  void Update(double dt);

  platform::Object loadingText;
  bool wentToMenu = false;

 private:
  platform::Services& services_;
  platform::Subscription frame_;
};
