#pragma once
// The rematch in the menu: the invitation of an opponent who offers a new
// game after a finished one (who offers it, the game's language and
// variant; play joins it, decline tells him), and the notice that an
// opponent declined the player's own offer (each shown once: the newest
// time told is kept in the preference "rematchDeclinesSeen" and sent with
// "loadInfo").
#include <functional>
#include <set>

#include "menu/menu_dialog.h"
#include "net/json_reader.h"

namespace platform {
struct Services;
}

class RematchDialog {
 public:
  // invitation: "widget", "curtain", "rematchDialogText", "rematchAcceptButton",
  // "rematchDeclineButton"; notice: "widget", "curtain", "rematchNoticeText",
  // "rematchNoticeCloseButton".
  RematchDialog(platform::Services& services, const platform::Object& invitation, const platform::Object& notice);

  // The labels, in the interface language.
  void ApplyLanguage();
  // "loadInfo": the first invitation not shown by this menu yet, else the
  // newest decline not told yet.
  void showFrom(const net::JsonReader& info);
  // The answer to an accept that joined nothing, or to a decline.
  void answered(const net::JsonReader& answer);
  void accept();
  void decline();
  void close();
  bool isShown() const { return invitation_.isShown || notice_.isShown; }
  // The finished game of the invitation open now (0: none).
  int offeredGame() const { return offeredGame_; }

  // The loading screen while an accept waits (set by the menu).
  std::function<void()> showLoading, hideLoading;

 private:
  void showNotice(const std::string& message);

  platform::Services& services_;
  MenuDialog invitation_;
  MenuDialog notice_;
  platform::Object text_, noticeText_;
  int offeredGame_ = 0;
  std::set<int> shown_;  // finished games whose invitation this menu showed
};
