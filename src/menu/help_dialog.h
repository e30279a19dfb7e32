#pragma once
// Six tabs of help (rules, languages, contacts, versions, ratings, levels),
// one text in view at a time, and a button that starts an e-mail to the
// support address. It always opens on the rules tab.
#include <array>
#include <functional>
#include <string>

#include "menu/menu_dialog.h"

class HelpDialog {
 public:
  // panel: "widget", "curtain", "scrollContainer" (the scroll view), the
  // tab buttons "rulesBtn", "contactsBtn", "languagesBtn", "versionsBtn",
  // "ratingsBtn", "levelsBtn", their texts "rulesText", "contactsTxt",
  // "languagesTxt", "versionsTxt", "ratingsTxt", "levelsTxt", the mail button
  // "helpMailButton" and "helpDialogCloseButton".
  HelpDialog(const platform::Object& panel, std::function<void()> sendEmail);

  void show();
  // "versions" opens on the versions tab; anything else on the rules tab.
  void show(const std::string& tab);
  void close();
  void showRules();
  void showContacts();
  void showLanguages();
  void showVersions();
  void showRatings();
  void showLevels();
  void scrollToTop();
  void allButtonsActive();
  void allTextsInactive();
  void SendEmail();

  bool isShown() const { return dialog_.isShown; }

  platform::Object scrollContainer;
  platform::Object rulesBtn, contactsBtn, languagesBtn, versionsBtn, ratingsBtn, levelsBtn;
  platform::Object rulesText, contactsTxt, languagesTxt, versionsTxt, ratingsTxt, levelsTxt;
  // Shown on the contacts tab only, under its text.
  platform::Object mailButton;
  // The text the scroll view shows now.
  platform::Object scrollContent;

 private:
  void showTab(const platform::Object& button, const platform::Object& text);

  MenuDialog dialog_;
  std::function<void()> sendEmail_;
};
