#pragma once
// The server's ratings for five periods, drawn from the "ratings" object the
// menu kept from its last "loadInfo" answer that carried one: opening the
// dialog and switching periods send nothing. A row shows the place, the
// avatar with the level, the nickname and the points; this player's row is
// highlighted, a gap row ("N" 0) is an empty strip, and a tap on an avatar
// opens that player's statistics. The footer tells the ratings' age.
#include <functional>
#include <string>
#include <vector>

#include "menu/menu_dialog.h"
#include "net/json_reader.h"

namespace platform {
struct Services;
}
class MenuOnline;

// One row of the list.
struct RatingsItem {
  platform::Object row;
  platform::Object place, avatar, nickName, points;
  bool gap = false;
};

class RatingsDialog {
 public:
  static constexpr float kGapHeight = 20;
  static constexpr const char* kMeColour = "#FFCC32FF";

  // panel: "widget", "curtain", the five period buttons, "listContainer",
  // "scrollContainer", "lastUpdateText", "emptyText", "ratingsCloseButton".
  RatingsDialog(platform::Services& services, const platform::Object& panel, MenuOnline& menu);

  void ApplyLanguage();
  void show();
  void close();
  void renderDay();
  void renderWeek();
  void renderMonth();
  void renderYear();
  void renderAll();
  void renderRatings(const std::string& ratingsType);
  void allButtonsActive();
  void scrollToTop();
  bool isShown() const { return dialog_.isShown; }

  // The statistics of a row's player (the menu's statistics dialog).
  std::function<void(int playerId)> showPlayerInfo;

  platform::Object dayBtn, weekBtn, monthBtn, yearBtn, allBtn;
  platform::Object listContainer;
  platform::Object scrollContainer;
  platform::Object lastUpdateText;
  // Shown instead of rows when the period has none (or no ratings came).
  platform::Object emptyText;
  std::vector<RatingsItem> items;

 private:
  void renderPeriod(const platform::Object& button, const char* ratingsType);

  platform::Services& services_;
  MenuOnline& menu_;
  MenuDialog dialog_;
};
