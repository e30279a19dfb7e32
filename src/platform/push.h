#pragma once
// Push notification registration. The local implementation registers nothing:
// its user identifier stays empty.
#include <string>

namespace platform {

class Push {
 public:
  virtual ~Push() = default;
  // Throws nothing; false when the service could not start (error has why).
  virtual bool launch(const std::string& appId, std::string& error) = 0;
  virtual std::string userId() const = 0;  // empty until registered
  // The game a click on a notification asked to open, once; 0 when none.
  virtual int takeOpenedGame() { return 0; }
};

class NoPush final : public Push {
 public:
  bool launch(const std::string&, std::string& error) override {
    error = "push notifications are not available";
    return false;
  }
  std::string userId() const override { return {}; }
};

}  // namespace platform
