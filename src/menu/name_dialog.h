#pragma once
// The first-nickname prompt for a player the server does not know yet.
#include "menu/menu_dialog.h"
#include "platform/loop.h"

namespace platform {
struct Services;
}

class NameDialog {
 public:
  // panel: children "widget", "curtain", "nameInput" (the field),
  // "placeholderText" (its hint) and the button "nameDialogButton".
  NameDialog(platform::Services& services, const platform::Object& panel);

  void show();
  void close();
  void submit();
  // The server stored the nickname: the menu is loaded again a second later.
  void reloadMenuInOneSecond();
  void reloadMenu();

  // Open while a new player types; the menu's loading watchdog waits meanwhile.
  bool isShown() const { return dialog_.isShown; }

  platform::Object nameText;
  platform::Object placeholderText;

 private:
  platform::Services& services_;
  MenuDialog dialog_;
  platform::Invoker invoker_;
};
