#pragma once
// The game screen's link to the application's connection: what an Internet
// game sends, and whether the connection is up (the dictionary panel's
// proposal part needs it).
#include "board/game_controller.h"

namespace board {

class ConnectionGameLink final : public OnlineGameLink {
 public:
  void checkWords(const std::string& words) override;
  void saveProgress(const rules::ProgressData& record) override;
  bool wordCheckInProgress() const override;
  bool connected() const override;
  void checkForChangedTurn(int32_t gameId) override;
  void getTimeLine(int32_t gameId) override;
  void loadGame(int32_t gameId) override;
  void hideBanner() override;
  bool showInterstitialIfAppropriate() override;
  void offerRematch(int32_t finishedGameId) override;
};

}  // namespace board
