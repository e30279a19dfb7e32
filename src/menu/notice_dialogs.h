#pragma once
// The two store notices of the menu: a newer version exists (open the store
// page), and the request to rate the game (closing it in any way, the back
// key included, ends these requests for good: "gameRated" 1).
#include <functional>

#include "menu/menu_dialog.h"

namespace platform {
struct Services;
}

class NewVersionDialog {
 public:
  // panel: "widget", "curtain", "newVersionDownloadButton", "newVersionCloseButton".
  NewVersionDialog(const platform::Object& panel, std::function<void()> openStorePage);

  void show();
  void close();
  void DownloadButtonClicked();
  bool isShown() const { return dialog_.isShown; }

 private:
  MenuDialog dialog_;
  std::function<void()> openStorePage_;
};

class RateGameDialog {
 public:
  // panel: "widget", "curtain", "rateGameButton", "rateGameDontWantButton".
  // The widget is looked up here: the menu may open the dialog during its own start.
  RateGameDialog(platform::Services& services, const platform::Object& panel, std::function<void()> openStorePage);

  void show();
  void close();  // also the "rate_game_dontwant" button
  void rateGame();
  bool isShown() const { return dialog_.isShown; }

 private:
  platform::Services& services_;
  MenuDialog dialog_;
  std::function<void()> openStorePage_;
};
