#pragma once
// The client credential of the "auth" field and the hashing of identifiers
// before they reach a log line.
#include <string>
#include <string_view>

namespace server::game {

// "Basic " + standard Base64 of id + ":" + secret.
std::string basicCredential(std::string_view id, std::string_view secret);

// Compares in time that depends only on the lengths, never on where the
// texts first differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace server::game
