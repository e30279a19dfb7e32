#pragma once
// Social sign-in. The local implementation initialises at once and never
// signs anyone in.
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct SignInResult {
  bool ok = false;
  bool cancelled = false;
  std::string error;
};

class SignIn {
 public:
  virtual ~SignIn() = default;
  virtual bool isInitialized() const = 0;
  virtual void initialize(std::function<void()> done) = 0;
  // The current access token's text; none when signed out.
  virtual std::optional<std::string> accessToken() const = 0;
  virtual std::string userId() const = 0;
  virtual void logIn(std::function<void(const SignInResult&)> done) = 0;
  virtual void logOut() = 0;
  // A Graph-style request ("me?fields=name"); done gets the JSON text or an error.
  virtual void request(const std::string& query, std::function<void(bool ok, const std::string& body)> done) = 0;
};

class NoSignIn final : public SignIn {
 public:
  bool isInitialized() const override { return initialized_; }
  void initialize(std::function<void()> done) override {
    initialized_ = true;
    if (done) done();
  }
  std::optional<std::string> accessToken() const override { return std::nullopt; }
  std::string userId() const override { return {}; }
  void logIn(std::function<void(const SignInResult&)> done) override {
    if (done) done(SignInResult{false, false, "sign-in is not available"});
  }
  void logOut() override {}
  void request(const std::string&, std::function<void(bool, const std::string&)> done) override {
    if (done) done(false, "sign-in is not available");
  }

 private:
  bool initialized_ = false;
};

}  // namespace platform
