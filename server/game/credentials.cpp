/*
 * Builds the Basic credential with OpenSSL's Base64 encoder and compares secrets without stopping
 * at the first difference.
 */
#include "game/credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <vector>

namespace server::game {

std::string basicCredential(std::string_view id, std::string_view secret) {
  const std::string plain = std::string(id) + ":" + std::string(secret);
  // Four characters per three bytes begun, plus the terminating NUL that n leaves out: 5 bytes
  // need 8 + 1.
  std::vector<unsigned char> out(4 * ((plain.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size()));
  return "Basic " + std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

bool sameSecret(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same count from both sides, so lengths must match first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server::game
