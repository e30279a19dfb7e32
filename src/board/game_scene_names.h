#pragma once
// The objects the "game" scene must provide by name for the game screen's
// controller (the scene test checks them against the QML), and the templates
// it clones.
#include <string>
#include <vector>

namespace board {

// Top-level names looked up in the scene (buttons, panels, texts, labels).
std::vector<std::string> gameSceneObjectNames();
// Templates cloned by name: rack slots and tiles (when a rack panel holds
// fewer than seven), board cells (when the board holds none), board tiles
// and the joker letter buttons.
std::vector<std::string> gameSceneTemplateNames();

}  // namespace board
