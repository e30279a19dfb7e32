/*
 * Shows a level in the current language and stores it in the preferences when the dialog is
 * closed. show() has to come before close(), because close() writes the level that show() kept.
 */
#include "menu/new_level_dialog.h"

#include <string>

#include "locale/language.h"
#include "platform/preferences.h"
#include "platform/services.h"

NewLevelDialog::NewLevelDialog(platform::Services& services, const platform::Object& panel) : services_(services) {
  dialog_.bind(panel);
  title = panel.find("title");
  description = panel.find("description");
  buttonLabel = panel.find("buttonLabel");
  panel.find("newLevelDialogButton").addClickListener([this] { close(); });
}

void NewLevelDialog::show(int playerLevel) {
  level = playerLevel;
  if (Language::instance) {
    const auto& lang = *Language::instance;
    title.setText(lang.getString("new_level_dialog_title"));
    description.setText(lang.getFormattedString("new_level_dialog_text", std::to_string(level)));
    buttonLabel.setText(lang.getString("new_level_dialog_btn"));
  }
  dialog_.open();
}

void NewLevelDialog::close() {
  // Written on closing and not on showing, so a notice that was never closed leaves the stored
  // level unchanged.
  services_.preferences->setInt("playerLevel", level);
  services_.preferences->save();
  dialog_.shut();
}
