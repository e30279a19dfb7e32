/*
 * Declares the player store that runs on a SociConnection shared with its owner. The public
 * methods override PlayerStore, and the single-player lookups share one private template.
 */
#pragma once
// The players on the storage's SOCI connection.
#include "storage/player_store.h"

namespace server::storage::detail {

class SociConnection;

class SociPlayers final : public PlayerStore {
 public:
  explicit SociPlayers(SociConnection& db) : db_(db) {}

  Player createPlayer(const std::string& deviceId, const std::string& name, int avatar) override;
  std::optional<Player> playerByDevice(const std::string& deviceId) override;
  std::optional<Player> playerByIdentity(const std::string& identity) override;
  std::optional<Player> player(Id id) override;
  std::vector<Player> players(const std::vector<Id>& ids) override;
  LinkStatus linkIdentity(Id player, const std::string& identity) override;
  bool setPlayerName(Id player, const std::string& name) override;
  bool setPlayerAvatar(Id player, int avatar) override;
  bool touchPlayer(Id player, std::int64_t secondsPlayed) override;
  int touchPlayers(const std::vector<Id>& ids) override;

 private:
  // Defined in the source file, so it can only be used there. The arguments fill the placeholders
  // of the condition in order.
  template <typename... Args>
  std::optional<Player> playerWhere(const std::string& where, const Args&... args);

  // Not owned: the connection must outlive this object.
  SociConnection& db_;
};

}  // namespace server::storage::detail
