#pragma once
// Sign-in identities. The client sends an access token (and the account id,
// "facebookId", that the server gave it before); neither is trusted as sent.
// A verifier decides whether the token proves an account; only then is the
// player linked to it. A token is a secret: it is never logged.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/clock.h"

namespace server::game {

struct IdentityVerdict {
  std::optional<std::string> identity;  // what the player is linked by; none when refused
  std::string account;                  // the account the client is told ("facebookId")
  std::string reason;                   // why refused: "expired", "wrongAudience", "badSignature", ...
};

class IdentityVerifier {
 public:
  virtual ~IdentityVerifier() = default;
  // account: what the client sent as its account id; a verifier whose
  // tokens name their account may ignore it.
  virtual IdentityVerdict verify(std::string_view account, std::string_view token) const = 0;
};

// OpenID Connect ID tokens: JWTs signed with RS256 by a key of the
// configured key set (a JWKS file), from the configured issuer, for the
// configured audience, not expired (on the server's clock, 60 s leeway).
// The identity is "oidc:" + issuer + "#" + the token's subject; the account
// is the subject.
struct OidcSettings {
  std::string issuer;
  std::string audience;
  std::string jwksFile;
  int leewaySeconds = 60;
};

class OidcVerifier final : public IdentityVerifier {
 public:
  // Throws std::runtime_error when the key set cannot be read or holds no RSA key.
  OidcVerifier(OidcSettings settings, std::shared_ptr<const storage::Clock> clock);
  ~OidcVerifier() override;
  IdentityVerdict verify(std::string_view account, std::string_view token) const override;
  std::size_t keyCount() const;

 private:
  struct Keys;
  OidcSettings settings_;
  std::shared_ptr<const storage::Clock> clock_;
  std::unique_ptr<Keys> keys_;
};

}  // namespace server::game
