/*
 * Opens two small dialogs whose main buttons call a store-page function handed in by the owner and
 * then close the dialog. Closing the rating dialog also writes a preference, while closing the
 * version notice stores nothing.
 */
#include "menu/notice_dialogs.h"

#include "platform/preferences.h"
#include "platform/services.h"

NewVersionDialog::NewVersionDialog(const platform::Object& panel, std::function<void()> openStorePage)
    : openStorePage_(std::move(openStorePage)) {
  dialog_.bind(panel);
  panel.find("newVersionDownloadButton").addClickListener([this] { DownloadButtonClicked(); });
  panel.find("newVersionCloseButton").addClickListener([this] { close(); });
}

void NewVersionDialog::show() { dialog_.open(); }

void NewVersionDialog::close() { dialog_.shut(); }

void NewVersionDialog::DownloadButtonClicked() {
  // An empty std::function throws when called, hence the test; the dialog closes either way.
  if (openStorePage_) openStorePage_();
  close();
}

RateGameDialog::RateGameDialog(platform::Services& services, const platform::Object& panel,
                               std::function<void()> openStorePage)
    : services_(services), openStorePage_(std::move(openStorePage)) {
  dialog_.bind(panel);
  panel.find("rateGameButton").addClickListener([this] { rateGame(); });
  panel.find("rateGameDontWantButton").addClickListener([this] { close(); });
}

void RateGameDialog::show() { dialog_.open(); }

void RateGameDialog::close() {
  dialog_.shut();
  services_.preferences->setInt("gameRated", 1);
  services_.preferences->save();
}

// Goes through close(), so "gameRated" is written here as it is for a refusal.
void RateGameDialog::rateGame() {
  if (openStorePage_) openStorePage_();
  close();
}
