/*
 * Draws 15 bytes from OpenSSL and spells them as 20 characters, three bytes to four, so no padding
 * arises; a failing generator throws.
 */
#include "transport/random_id.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace verdano::transport {

std::string randomId() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::array<unsigned char, 15> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("random generator failed");
  }
  std::string id;
  id.reserve(20);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes 1, 2, 3 make 0x010203, whose six-bit groups 0, 16, 8, 3 spell "AQID".
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    id.push_back(kAlphabet[(v >> 18) & 63]);
    id.push_back(kAlphabet[(v >> 12) & 63]);
    id.push_back(kAlphabet[(v >> 6) & 63]);
    id.push_back(kAlphabet[v & 63]);
  }
  return id;
}

}  // namespace verdano::transport
