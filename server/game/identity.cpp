#include "game/identity.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "game/credentials.h"

namespace server::game {

std::string SignedTokenVerifier::sign(std::string_view account) const {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(account.data()),
       account.size(), md, &len);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

std::optional<std::string> SignedTokenVerifier::identityOf(std::string_view account, std::string_view token) const {
  if (key_.empty() || account.empty() || account.size() > 128) return std::nullopt;
  if (!sameSecret(sign(account), token)) return std::nullopt;
  return "fb:" + std::string(account);
}

}  // namespace server::game
