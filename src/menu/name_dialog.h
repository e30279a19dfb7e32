#pragma once
// The first-nickname prompt for a player the server does not know yet.
#include <optional>
#include <string>

#include "menu/menu_dialog.h"
#include "platform/loop.h"

namespace platform {
struct Services;
}

class NameDialog {
 public:
  // As the server's nickname check counts it: characters, not bytes.
  static constexpr std::size_t kMaxNameChars = 20;
  // The nickname to send, the blanks at its ends cut; none when nothing is
  // left or it is longer than the limit. The first nickname and a change in
  // the settings keep to the same limits.
  static std::optional<std::string> acceptedName(const std::string& typed);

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
