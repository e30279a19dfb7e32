#pragma once
// The menu's finished-games dialog: its rows are built by the menu; closing
// it tells the server that every finished game has been seen and takes the
// unread highlight off the rows.
#include "platform/scene_object.h"

class HistoryDialog {
 public:
  // Finds its parts inside the dialog's panel; the window is the panel's
  // child "widget", or the panel itself when it has none.
  explicit HistoryDialog(const platform::Object& panel);

  void show();
  void close();
  void scrollToBottom();

  platform::Object curtain;
  platform::Object scrollList;
  platform::Object noItemsInHistoryText;
  platform::Object scrollContainer;
  platform::Object innerContent;
  platform::Object historyCounter;
  platform::Object historyCounterText;
  bool isShown = false;
  platform::Object widget;
};
