#pragma once
// Sign-in identities. The client sends an account id ("facebookId") and an
// access token; neither is trusted as sent. A verifier decides whether the
// token proves the account; only then is the player linked to it.
#include <optional>
#include <string>
#include <string_view>

namespace server::game {

class IdentityVerifier {
 public:
  virtual ~IdentityVerifier() = default;
  // The identity to link ("fb:<account>"), or nullopt when the token does not prove the account.
  virtual std::optional<std::string> identityOf(std::string_view account, std::string_view token) const = 0;
};

// Accepts a token that is the lower-case hex HMAC-SHA256 of the account id
// under a configured key. Stands in for the real sign-in service, which
// cannot be reached from here; tests sign their tokens with the same key.
class SignedTokenVerifier final : public IdentityVerifier {
 public:
  explicit SignedTokenVerifier(std::string key) : key_(std::move(key)) {}
  std::optional<std::string> identityOf(std::string_view account, std::string_view token) const override;
  std::string sign(std::string_view account) const;

 private:
  std::string key_;
};

}  // namespace server::game
