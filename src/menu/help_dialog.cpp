/*
 * Shows one help text at a time by pairing each tab button with its text. The tab methods each
 * hand their pair to showTab, which resets all buttons and texts before it singles out the chosen
 * ones. The constructor finds the parts in the panel and connects the clicks, and the mail button
 * only forwards to the callback given there.
 */
#include "menu/help_dialog.h"

// The click listeners capture this, so the dialog must stay at its address for as long as its
// buttons can be clicked.
HelpDialog::HelpDialog(const platform::Object& panel, std::function<void()> sendEmail)
    : sendEmail_(std::move(sendEmail)) {
  dialog_.bind(panel);
  scrollContainer = panel.find("scrollContainer");
  rulesBtn = panel.find("rulesBtn");
  contactsBtn = panel.find("contactsBtn");
  languagesBtn = panel.find("languagesBtn");
  versionsBtn = panel.find("versionsBtn");
  ratingsBtn = panel.find("ratingsBtn");
  levelsBtn = panel.find("levelsBtn");
  rulesText = panel.find("rulesText");
  contactsTxt = panel.find("contactsTxt");
  languagesTxt = panel.find("languagesTxt");
  versionsTxt = panel.find("versionsTxt");
  ratingsTxt = panel.find("ratingsTxt");
  levelsTxt = panel.find("levelsTxt");
  rulesBtn.addClickListener([this] { showRules(); });
  contactsBtn.addClickListener([this] { showContacts(); });
  languagesBtn.addClickListener([this] { showLanguages(); });
  versionsBtn.addClickListener([this] { showVersions(); });
  ratingsBtn.addClickListener([this] { showRatings(); });
  levelsBtn.addClickListener([this] { showLevels(); });
  mailButton = panel.find("helpMailButton");
  mailButton.addClickListener([this] { SendEmail(); });
  panel.find("helpDialogCloseButton").addClickListener([this] { close(); });
}

// The tab is chosen before the window opens, so it doesn't open on the tab left from the last
// visit.
void HelpDialog::show() {
  showRules();
  dialog_.open();
  scrollToTop();
}

// show() has already put the rules in view, so an unknown or empty name needs no branch of its
// own.
void HelpDialog::show(const std::string& tab) {
  show();
  if (tab == "versions") showVersions();
}

void HelpDialog::close() { dialog_.shut(); }

void HelpDialog::showRules() { showTab(rulesBtn, rulesText); }
void HelpDialog::showContacts() { showTab(contactsBtn, contactsTxt); }
void HelpDialog::showLanguages() { showTab(languagesBtn, languagesTxt); }
void HelpDialog::showVersions() { showTab(versionsBtn, versionsTxt); }
void HelpDialog::showRatings() { showTab(ratingsBtn, ratingsTxt); }
void HelpDialog::showLevels() { showTab(levelsBtn, levelsTxt); }

// The resets must come first: run after the choice, they would enable the chosen button and hide
// its text again.
void HelpDialog::showTab(const platform::Object& button, const platform::Object& text) {
  scrollToTop();
  allButtonsActive();
  allTextsInactive();
  button.setInteractable(false);
  text.setActive(true);
  scrollContent = text;
  // True for the contacts pair alone, so a change to another tab hides the button again.
  mailButton.setActive(button == contactsBtn);
}

void HelpDialog::scrollToTop() { scrollContainer.setNormalizedPosition({0, 1}); }

void HelpDialog::allButtonsActive() {
  for (const auto& button : {rulesBtn, contactsBtn, languagesBtn, versionsBtn, ratingsBtn, levelsBtn}) {
    button.setInteractable(true);
  }
}

void HelpDialog::allTextsInactive() {
  for (const auto& text : {rulesText, contactsTxt, languagesTxt, versionsTxt, ratingsTxt, levelsTxt}) {
    text.setActive(false);
  }
}

// Calling an empty std::function would throw, so without a callback the click does nothing.
void HelpDialog::SendEmail() {
  if (sendEmail_) sendEmail_();
}
