/*
 * Asks a player for a nickname. submit trims and checks the typed text, passes an accepted name to
 * the connection, stores it in the preferences and closes the dialog. The menu scene is reloaded
 * separately, by a delayed call.
 */
#include "menu/name_dialog.h"

#include "locale/language.h"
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

std::optional<std::string> NameDialog::acceptedName(const std::string& typed) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t begin = 0, end = typed.size();
  while (begin < end && blank(typed[begin])) ++begin;
  while (end > begin && blank(typed[end - 1])) --end;
  if (begin == end) return std::nullopt;
  // Only the ends are trimmed: " Al Bo " becomes "Al Bo".
  std::string name = typed.substr(begin, end - begin);
  std::size_t chars = 0;
  // Counts characters, not bytes, by skipping the continuation bytes of UTF-8: "é" takes two bytes
  // and counts as 1.
  for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
  if (chars > kMaxNameChars) return std::nullopt;
  return name;
}

void NameDialog::show() { dialog_.open(); }

void NameDialog::close() { dialog_.shut(); }

void NameDialog::submit() {
  const auto accepted = acceptedName(nameText.inputText());
  // An empty or overlong name leaves the dialog open for another try.
  if (!accepted) {
    if (Language::instance) placeholderText.setText(Language::instance->getString("name_dialog_placeholder"));
    return;
  }
  const std::string& name = *accepted;
  if (Connection::instance) Connection::instance->setPlayerName(name, true);
  services_.preferences->setString("playerName", name);
  services_.preferences->save();
  close();
}

// Reached through MenuOnline, which passes the connection's call on to this dialog.
void NameDialog::reloadMenuInOneSecond() {
  invoker_.invoke("reloadMenu", 1, [this] { reloadMenu(); });
}

void NameDialog::reloadMenu() { services_.scenes->loadScene("menu"); }
