#pragma once
// The screen's views over the engine's rack tiles and board cells: which
// scene object shows which tile, and the links between rack tiles and slots.
// The letters, the cells' free flags and the turn state stay in the engine.
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace board {

struct UISlot;
struct BoardTile;

// A rack tile: the user-interface object in the rack that shows one engine
// rack tile (the one at rackIndex of its player's rack).
struct UITile {
  platform::Object object;
  platform::Object letterString;
  platform::Object letterScore;
  int32_t player = 0;                       // 0-based
  int32_t rackIndex = 0;                    // position in the player's UITiles, as in the engine's rack
  ::board::UISlot* UISlot = nullptr;        // the slot it occupies (or last occupied)
  ::board::BoardTile* boardTile = nullptr;  // made for its current letter
  bool dragging = false;
  bool needSwap = false;
  bool finished = false;
  float uiZaxis = 0;
};

// A rack slot.
struct UISlot {
  platform::Object object;
  int32_t index = 0;
  ::board::UITile* UITile = nullptr;  // none while the slot is free
};

// A tile on the board (or waiting off it, hidden, for its rack tile's letter).
struct BoardTile {
  platform::Object object;
  platform::Object letterText;
  platform::Object scoreText;
  bool completed = false;
  ::board::UITile* UIclone = nullptr;  // none for a restored tile
  int32_t currentslot = -1;            // the cell it stands on; -1 while off the board
  std::string letter;
  int32_t score = 0;
  bool mouseDownCorrect = false;
};

// A board cell's object; free and completed are the engine's.
struct BoardSlot {
  platform::Object object;
  int32_t index = 0;
};

// One button of the joker letter panel.
struct JokerLetter {
  platform::Object object;
  platform::Object letterTxt;
  std::string _letter;
  void SetLetter(const std::string& letter) {
    _letter = letter;
    letterTxt.setPlainText(letter);
  }
};

}  // namespace board
