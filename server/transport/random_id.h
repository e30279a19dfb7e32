#pragma once
#include <string>

namespace verdano::transport {

// 20 characters of URL-safe Base64 over 120 bits from the OpenSSL generator:
// session ids that a peer cannot guess.
std::string randomId();

}  // namespace verdano::transport
