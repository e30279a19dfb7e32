#pragma once
// The pages the menu opens in the system: the app's store page, a new e-mail
// to the support address and the credits of the avatar pictures. Their
// targets are settings of the build; the system's URL handler opens them.
#include <string>

namespace platform {
struct Services;
}

namespace menu {

struct LinkTargets {
  std::string supportEmail;
  // Empty: the store's own link scheme with the app's identifier.
  std::string storePage;
  std::string creditsPage;
};

class Links {
 public:
  Links(platform::Services& services, LinkTargets targets);

  void openStorePage();
  void sendEmail();
  void openCreditsPage();

  // What each opens; empty when its setting is missing or not a link the app
  // may hand over (only http, https, mailto and the store's scheme).
  std::string storeLink() const;
  std::string mailLink() const;
  std::string creditsLink() const;

  static bool isSafeLink(const std::string& url);

 private:
  void open(const std::string& url, const char* what);

  platform::Services& services_;
  LinkTargets targets_;
};

}  // namespace menu
