#pragma once
// PostgreSQL advisory locks, two-key form (apart from the single-key
// migration lock): one class per kind of key. Two keys sharing a lock only
// wait for each other. SQLite needs none: BEGIN IMMEDIATE admits one writer.
#include <cstdint>

namespace server::storage::detail {

inline constexpr int kPlayerLockClass = 0x56430001;     // a player's wrong codes
inline constexpr int kDeviceLockClass = 0x56430002;     // a device's wrong codes
inline constexpr int kOpenGamesLockClass = 0x56430003;  // a player's open games

inline int lockKey(std::uint64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

}  // namespace server::storage::detail
