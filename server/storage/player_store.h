#pragma once
// The players. The device identifier is kept only as a hash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

class PlayerStore {
 public:
  virtual ~PlayerStore() = default;
  // Returns the player of this device, creating it when new.
  virtual Player createPlayer(const std::string& deviceId, const std::string& name, int avatar) = 0;
  virtual std::optional<Player> playerByDevice(const std::string& deviceId) = 0;
  virtual std::optional<Player> playerByIdentity(const std::string& identity) = 0;
  virtual std::optional<Player> player(Id id) = 0;
  // The players among ids that exist, in id order (for lists and ratings).
  virtual std::vector<Player> players(const std::vector<Id>& ids) = 0;
  virtual LinkStatus linkIdentity(Id player, const std::string& identity) = 0;
  virtual bool setPlayerName(Id player, const std::string& name) = 0;
  // Throws std::invalid_argument outside 0..kMaxAvatar.
  virtual bool setPlayerAvatar(Id player, int avatar) = 0;
  // Sets last seen to now and adds to the time played.
  virtual bool touchPlayer(Id player, std::int64_t secondsPlayed) = 0;
  // Sets last seen to now for each, in one transaction; returns how many exist.
  virtual int touchPlayers(const std::vector<Id>& ids) = 0;
};

}  // namespace server::storage
