/*
 * Opens and closes the list of finished games and keeps isShown in step with the window. Opening
 * scrolls to the end of the list; closing reports the items as read through the shared Connection,
 * if there is one, and repaints the rows.
 */
#include "menu/history_dialog.h"

#include "net/connection.h"

namespace {

constexpr const char* kReadRowColour = "#FFFFFFFF";

}  // namespace

HistoryDialog::HistoryDialog(const platform::Object& panel)
    : curtain(panel.find("curtain")),
      scrollList(panel.find("scrollList")),
      noItemsInHistoryText(panel.find("noItemsInHistoryText")),
      scrollContainer(panel.find("scrollContainer")),
      innerContent(panel.find("innerContent")),
      historyCounter(panel.find("historyCounter")),
      historyCounterText(panel.find("historyCounterText")),
      widget(panel.find("widget")) {
  if (!widget) widget = panel;
}

void HistoryDialog::show() {
  widget.openDialog();
  curtain.setActive(true);
  scrollToBottom();
  isShown = true;
}

void HistoryDialog::scrollToBottom() { scrollList.setNormalizedPosition({0, 0}); }

void HistoryDialog::close() {
  if (Connection::instance) Connection::instance->readAllHistoryItems();
  widget.closeDialog();
  curtain.setActive(false);
  isShown = false;
  // Rows already read are painted too, so no unread state has to be looked up.
  for (const auto& row : innerContent.children()) row.setColor(std::string_view(kReadRowColour));
}
