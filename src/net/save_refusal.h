#pragma once
// What a refused "saveGame" tells the player: the reasons he can act on in
// plain words, in the interface language. The game screen and the menu's
// notice say the same.
#include <string>

namespace net {

// The reason's line (the unknown words named from detail); empty for the
// reasons that say only that the move was lost (a malformed request, a
// wrong credential ...).
std::string saveRefusalText(const std::string& reason, const std::string& detail);

// The refusals whose game the server does not have for this player.
bool saveRefusedForNoGame(const std::string& reason);

}  // namespace net
