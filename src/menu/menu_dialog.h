#pragma once
// The menu's dialog convention: a panel with a dialog widget ("widget") and
// a full-screen dimming overlay ("curtain") among its children.
#include "platform/scene_object.h"

struct MenuDialog {
  platform::Object panel;
  platform::Object widget;
  platform::Object curtain;
  bool isShown = false;

  void bind(const platform::Object& dialogPanel) {
    panel = dialogPanel;
    widget = panel.find("widget");
    curtain = panel.find("curtain");
  }
  void open() {
    panel.setActive(true);
    widget.openDialog();
    curtain.setActive(true);
    isShown = true;
  }
  void shut() {
    widget.closeDialog();
    curtain.setActive(false);
    isShown = false;
  }
};
