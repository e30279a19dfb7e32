#pragma once
// A game service over a fresh SQLite file and a manual clock, with devices
// that send requests as the client does (envelope included), and games
// played by the rules engine's random player to feed it real turns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/game_service.h"
#include "rules/board.h"
#include "rules/self_play.h"
#include "storage/storage.h"

namespace game_test {

using server::game::Json;

// 2026-03-04 10:00 UTC, a Wednesday.
inline constexpr server::storage::UnixTime kStart = 1772618400;

// A played game: the records and, for the word list, every word it forms.
struct PlayedGame {
  rules::SelfPlayGame game;
  std::vector<std::string> words;
};
PlayedGame playGame(const std::string& rulesType, std::uint64_t seed, const std::string& language = "en");

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rebuilds the service (e.g. with other settings or words) on the same database.
  void restart();

  // A request from a device, with the client's envelope after the fields.
  Json send(const std::string& device, Json fields);
  // Creates the device's player with the given nickname.
  server::storage::Id newPlayer(const std::string& device, const std::string& name);
  // The save form of a record, as the device would send it for this game.
  Json saveForm(const rules::ProgressData& record, server::storage::Id gameId);

  // Plays records[1..upTo] of the game between two devices: the host saves
  // the first turn, the guest joins at random and they alternate as the game
  // says. Returns the game id; every save must be accepted.
  server::storage::Id playUpTo(const PlayedGame& played, std::size_t upTo, const std::string& host,
                               const std::string& guest, bool hostFriend = false);

  void allowWords(const std::vector<std::string>& words);

  std::filesystem::path dir_;
  std::shared_ptr<server::storage::ManualClock> clock_;
  std::shared_ptr<server::storage::Storage> storage_;
  server::game::GameSettings settings_;
  std::vector<std::string> allowed_;
  std::shared_ptr<const server::game::IdentityVerifier> identities_;
  std::unique_ptr<server::game::GameService> service_;
  std::string language_ = "en";
  // When set, requests come through the transport's seam from this network address.
  std::string address_;
};

// The cells of the words a record's turn formed (its word keys).
inline std::set<int32_t> turnWordCells(const rules::ProgressData& r) {
  std::set<int32_t> cells;
  for (const auto& key : r.newTurnLetterIds.value_or(rules::TextList{})) {
    const auto parsed = rules::parseWordKey(key);
    if (!parsed) continue;
    const int step = parsed->second ? 1 : rules::kBoardSide;
    for (int c = parsed->first; c < rules::kCellCount && !r.boardData->get(c).empty(); c += step) {
      cells.insert(c);
      if (parsed->second && c % rules::kBoardSide == rules::kBoardSide - 1) break;
    }
  }
  return cells;
}

}  // namespace game_test
