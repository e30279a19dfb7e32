#pragma once
// What a screen reader says of the game screen's pieces, in the interface
// language: each cell ("H8, double word, A, points: 1"), each rack tile
// ("A, points: 1", a joker as such), each tile on the board with its cell,
// and each seat of the score line (name, score, whose turn). Written at the
// end of every frame from the engine's state, so a tile laid, taken back or
// played renames what it touched; a name that did not change is not written
// again (cells keep what they last said and are compared first).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/scene_object.h"
#include "platform/subscription.h"
#include "rules/game_engine.h"
#include "rules/premium_layout.h"

namespace platform {
struct Services;
}

namespace board {

class GameController;

// "H8": the column's letter from the left, the row's number from the top.
std::string cellCoordinate(int32_t cell);

class ScreenReaderLabels {
 public:
  ScreenReaderLabels(platform::Services& services, GameController& game);
  // Names everything now (also run at the end of each frame).
  void refresh();

 private:
  std::string text(std::string_view key) const;
  std::string tileName(const std::string& letter, int32_t score, bool joker) const;
  void nameCells();
  void nameRackTiles();
  void nameBoardTiles();
  void nameSeats();
  // True (and the key kept) when what the object shows differs from the
  // last time it was named: names are built only then.
  bool changed(const platform::Object& object, std::string key);

  GameController& game_;
  // What each cell showed when last named: its letter and state.
  std::array<std::string, rules::kCellCount> cellShown_;
  std::array<bool, rules::kCellCount> named_{};
  std::array<std::string, rules::kCellCount> cellPremium_;
  std::array<platform::Object, rules::kMaxPlayers> localLabels_;
  // By object; the weak pointer tells a new object made at a freed address.
  struct Shown {
    std::weak_ptr<platform::Node> node;
    std::string key;
  };
  std::unordered_map<const platform::Node*, Shown> shownKeys_;
  bool firstRefresh_ = true;
  platform::Subscription frameEnd_;
};

}  // namespace board
