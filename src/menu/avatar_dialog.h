#pragma once
// The 78 avatar pictures in index order (the order the server stores); a tap
// stores the choice on the server and in the preferences and shows it on the
// menu's avatar at once. The credits button opens the pictures' credits page.
#include <functional>
#include <vector>

#include "menu/menu_dialog.h"
#include "views/avatar.h"

namespace platform {
struct Services;
}

class AvatarDialog {
 public:
  static constexpr int kColumns = 5;
  static constexpr float kCell = 180;

  // panel: "widget", "curtain", "scrollContainer" (the scroll view),
  // "contentContainer" (the grid), "avatarCreditsButton", "avatarDialogCloseButton".
  // The pictures are clones of the template "avatarChoice".
  AvatarDialog(platform::Services& services, const platform::Object& panel, const platform::Object& mainAvatar,
               std::function<void()> openCredits);

  void show();
  void close();
  void scrollToTop();
  void avatarSelected(int index);
  void clickFreepikButton();

  bool isShown() const { return dialog_.isShown; }

  platform::Object scrollContainer;
  platform::Object contentContainer;
  platform::Object mainAvatar;
  std::vector<Avatar> avatars;

 private:
  void fillGrid();

  platform::Services& services_;
  MenuDialog dialog_;
  std::function<void()> openCredits_;
};
