#pragma once
// The statistics of one player: nickname, avatar, level with its progress
// bar, trophies, results for all times and the current day, week, month and
// year, positions in the ratings, the average turn time and the best turn.
// Opened for another player, it also lists the last finished games between
// him and this player (the server's "headToHead"). Its title is the hidden
// test-mode switch: ten taps since the dialog opened flip "testmode" and
// restart the app.
#include <string>
#include <vector>

#include "menu/menu_dialog.h"
#include "net/json_reader.h"
#include "platform/subscription.h"

namespace platform {
struct Services;
}

class PlayerDetailsDialog {
 public:
  static constexpr float kFillStep = 0.02f;
  static constexpr int kTapsToSwitchTestMode = 10;

  // panel: "widget", "curtain" and the objects named as the fields below.
  PlayerDetailsDialog(platform::Services& services, const platform::Object& panel);
  PlayerDetailsDialog(const PlayerDetailsDialog&) = delete;
  PlayerDetailsDialog& operator=(const PlayerDetailsDialog&) = delete;

  // The fixed labels; once, when the scene starts.
  void ApplyLanguage();

  void showPlayerInfo(int playerId);
  // The "getPlayerStats" answer.
  void dataReceived(const net::Json& resp);
  void show();
  void close();
  void scrollToTop();
  void testModeClick();
  // The progress bar's step.
  void Update(double dt);

  bool isShown() const { return dialog_.isShown; }
  float fillAmount() const { return fill_; }
  int requestedPlayer() const { return requested_; }

  platform::Object loading;
  platform::Object content;
  platform::Object scrollContainer;
  platform::Object progressBar;
  float targetFillAmount = 0;
  platform::Object nickName, avatar, levelText, levelInfo;
  platform::Object glassCups, bronzeCups, silverCups, goldCups;
  platform::Object wins, losts, draws, totalGames, points, ratingPoints, currentPositionAll;
  struct Period {
    platform::Object wins, losts, draws, games, points, ratingPoints, currentPosition, maxPosition;
  };
  // Day, week, month, year.
  Period day, week, month, year;
  platform::Object avgTurnTime;
  platform::Object bestWord, bestWordFlagImage;
  // The head-to-head block and the part of the statistics below it.
  platform::Object headToHead, headToHeadTitle, headToHeadSummary, headToHeadEmpty, headToHeadList;
  platform::Object statsBody;
  int testModeClicked = 0;

 private:
  void setFill(float fill);
  void renderHeadToHead(const net::JsonReader& resp);
  void layOut();

  platform::Services& services_;
  MenuDialog dialog_;
  platform::Subscription frame_;
  float fill_ = 0;
  int requested_ = 0;
  float headToHeadTop_ = 0;
  float bodyHeight_ = 0;
};
