/*
 * Takes a notice left waiting in the global data out of it, fills the panel with its title and
 * text and opens it until the close button hides it.
 */
#include "menu/menu_notice_dialog.h"

#include <utility>

#include "locale/language.h"
#include "state/global_data.h"

MenuNoticeDialog::MenuNoticeDialog(const platform::Object& panel) {
  dialog_.bind(panel);
  title_ = panel.find("menuNoticeTitle");
  text_ = panel.find("menuNoticeText");
  panel.find("menuNoticeCloseButton").addClickListener([this] { close(); });
}

void MenuNoticeDialog::showWaiting() {
  auto* global = GlobalData::Instance;
  if (!global || !global->menuNotice) return;
  // The exchange empties the slot before the dialog opens, so a later menu start cannot show the
  // same notice again.
  const auto notice = std::exchange(global->menuNotice, std::nullopt);
  show(notice->title, notice->text);
}

void MenuNoticeDialog::show(const std::string& title, const std::string& text) {
  if (Language::instance) {
    dialog_.panel.find("menuNoticeCloseText").setText(Language::instance->getString("menu_notice_close"));
  }
  // The texts may hold a player's name: plain text, never markup.
  title_.setPlainText(title);
  text_.setPlainText(text);
  dialog_.open();
}

void MenuNoticeDialog::close() {
  if (dialog_.isShown) dialog_.shut();
}
