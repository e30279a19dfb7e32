#pragma once
// The local identity provider of development and tests: it holds an RSA key
// in a folder (key.pem, and its public half as jwks.json for the server's
// oidc-jwks-file) and issues OpenID Connect ID tokens (RS256) for a name and
// a picture. The same name gets the same subject, so signing in as "Ann" on
// two devices is one account. Never for production: whoever runs it signs
// in as anyone.
#include <string>

namespace verdano::idp {

struct TokenRequest {
  std::string name;
  std::string picture;  // a URL; empty: none
  std::string subject;  // empty: derived from the name
  std::string issuer = "http://127.0.0.1/verdano-idp";
  std::string audience = "verdano-app";
  long long issuedAt = 0;  // 0: now
  long long lifetime = 3600;
};

class LocalIdentityProvider {
 public:
  // Makes a new key in dir (created when missing) unless one is there.
  static LocalIdentityProvider openOrCreate(const std::string& dir);

  // The ID token, or throws std::runtime_error.
  std::string issue(const TokenRequest& request) const;
  // What a sign-in service hands to the app: {"id_token","sub","name","picture","exp"}.
  std::string signInResult(const TokenRequest& request) const;
  const std::string& keyId() const { return kid_; }
  std::string jwksPath() const { return dir_ + "/jwks.json"; }

  static std::string subjectOf(const std::string& name);

 private:
  std::string dir_;
  std::string privatePem_;
  std::string kid_;
};

}  // namespace verdano::idp
