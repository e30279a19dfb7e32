#pragma once
// The menu's notice of a failure that happened away from the player's eyes
// (GlobalData::menuNotice): what happened and what to do, shown once when
// the menu starts.
#include <string>

#include "menu/menu_dialog.h"

class MenuNoticeDialog {
 public:
  // panel: "widget", "curtain", "menuNoticeTitle", "menuNoticeText",
  // "menuNoticeCloseButton" (label "menuNoticeCloseText").
  explicit MenuNoticeDialog(const platform::Object& panel);

  // Shows the application's waiting notice, if any, and forgets it.
  void showWaiting();
  void show(const std::string& title, const std::string& text);
  void close();
  bool isShown() const { return dialog_.isShown; }

 private:
  MenuDialog dialog_;
  platform::Object title_, text_;
};
