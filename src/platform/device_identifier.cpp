/*
 * Returns the identifier kept in the preferences, or makes a random UUID, stores it and returns
 * that, so later calls with the same preferences find it.
 */
#include <cstdio>
#include <random>

#include "platform/device.h"
#include "platform/preferences.h"

namespace platform {

std::string persistentDeviceIdentifier(Preferences& preferences) {
  std::string id = preferences.getString(kDeviceIdentifierKey);
  if (!id.empty()) return id;
  std::random_device device;
  unsigned char bytes[16];
  for (auto& b : bytes) b = static_cast<unsigned char>(device() & 0xFF);
  // The masks replace only the fixed bits and keep the other random ones: 0xAB becomes 0x4B here.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, four hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  id = text;
  preferences.setString(kDeviceIdentifierKey, id);
  preferences.save();
  return id;
}

}  // namespace platform
