#pragma once
// The notice that the player has reached a new level; closing it remembers
// the level so that it is announced once.
#include "menu/menu_dialog.h"

namespace platform {
struct Services;
}

class NewLevelDialog {
 public:
  // panel: children "widget", "curtain", "title", "description",
  // "buttonLabel" and the button "newLevelDialogButton".
  NewLevelDialog(platform::Services& services, const platform::Object& panel);

  void show(int playerLevel);
  void close();
  bool isShown() const { return dialog_.isShown; }

  platform::Object title;
  platform::Object description;
  platform::Object buttonLabel;
  int level = 0;

 private:
  platform::Services& services_;
  MenuDialog dialog_;
};
