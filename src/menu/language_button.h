#pragma once
// One flag button of the menu: stores its language and restarts the app.
#include <string>

#include "platform/scene_object.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}
class MenuController;

class LanguageButton {
 public:
  // button: the flag button object, with children "flag", "counterObj" and
  // "counterText" (the badge).
  LanguageButton(platform::Services& services, platform::Object button, MenuController* menu, std::string languageCode);

  void SwitchLanguage();
  void SetCounter(int counter);
  void Update(double dt);

  std::string language;
  platform::Object flag;
  MenuController* mc = nullptr;
  platform::Object counterObj;
  platform::Object counterText;
  bool loading = false;

  platform::Object button;

 private:
  platform::Services& services_;
  platform::Subscription frame_;
};
