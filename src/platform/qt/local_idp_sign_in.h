#pragma once
// The desktop's sign-in: the local identity provider (`verdano-idp`, see
// tools/idp) run as a program issues an OpenID Connect ID token for the
// configured name and picture; the token, its subject, name and picture are
// kept in the preferences until sign-out or expiry. Graph-style requests are
// answered from them. The token and the raw result are never logged.
#include <QString>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/sign_in.h"

namespace platform::qt {

struct LocalIdpConfig {
  QString program;  // --idp=PROGRAM or VERDANO_IDP; empty: sign-in is not set up
  QString keyDir;   // --idp-dir=DIR or VERDANO_IDP_DIR
  QString name;     // --sign-in-name=NAME or VERDANO_SIGN_IN_NAME
  QString picture;  // --sign-in-picture=URL or VERDANO_SIGN_IN_PICTURE
};

class LocalIdpSignIn final : public SignIn {
 public:
  LocalIdpSignIn(Preferences& preferences, Log& log, LocalIdpConfig config);
  bool isInitialized() const override { return initialized_; }
  void initialize(std::function<void()> done) override;
  std::optional<std::string> accessToken() const override;
  std::string userId() const override;
  void logIn(std::function<void(const SignInResult&)> done) override;
  void logOut() override;
  // "me?fields=..." gives {"id","name","first_name"}; "me/picture..." gives {"data":{"url":...}}.
  void request(const std::string& query, std::function<void(bool ok, const std::string& body)> done) override;

 private:
  Preferences& prefs_;
  Log& log_;
  LocalIdpConfig config_;
  bool initialized_ = false;
};

}  // namespace platform::qt
