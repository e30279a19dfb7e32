/*
 * Turns a device identifier into the lower-case hex text of its SHA-256, and throws when OpenSSL
 * reports a failure.
 */
#include "storage/device_hash.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "text/hex.h"

namespace server::storage {

std::string hashDeviceId(const std::string& deviceId) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(deviceId.data(), deviceId.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return text::toHex(digest, size);
}

}  // namespace server::storage
