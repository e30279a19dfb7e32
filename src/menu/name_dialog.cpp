#include "menu/name_dialog.h"

#include "app/language.h"
#include "net/connection.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"

NameDialog::NameDialog(platform::Services& services, const platform::Object& panel)
    : services_(services), invoker_(*services.loop) {
  dialog_.bind(panel);
  nameText = panel.find("nameInput");
  placeholderText = panel.find("placeholderText");
  // The hint shows in the empty field from the start, not only after an empty submit.
  if (Language::instance) placeholderText.setText(Language::instance->getString("name_dialog_placeholder"));
  panel.find("nameDialogButton").addClickListener([this] { submit(); });
}

void NameDialog::show() { dialog_.open(); }

void NameDialog::close() { dialog_.shut(); }

void NameDialog::submit() {
  const std::string name = nameText.inputText();
  if (name.empty()) {
    if (Language::instance) placeholderText.setText(Language::instance->getString("name_dialog_placeholder"));
    return;
  }
  if (Connection::instance) Connection::instance->setPlayerName(name, true);
  services_.preferences->setString("playerName", name);
  services_.preferences->save();
  close();
}

void NameDialog::reloadMenuInOneSecond() {
  invoker_.invoke("reloadMenu", 1, [this] { reloadMenu(); });
}

void NameDialog::reloadMenu() { services_.scenes->loadScene("menu"); }
