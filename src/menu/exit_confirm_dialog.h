#pragma once
// Asks whether to leave the app; the menu opens it on the back key when no
// other dialog is open. It keeps no state: another back press opens it again.
#include "menu/menu_dialog.h"

namespace platform {
struct Services;
}

class ExitConfirmDialog {
 public:
  ExitConfirmDialog(platform::Services& services, const platform::Object& panel);

  void show();
  void close();    // the "no" button
  void QuitApp();  // the "yes" button

  platform::Object curtain() const { return dialog_.curtain; }
  platform::Object widget() const { return dialog_.widget; }

 private:
  platform::Services& services_;
  MenuDialog dialog_;
};
