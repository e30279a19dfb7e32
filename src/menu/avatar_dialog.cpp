/*
 * Builds the whole picture grid once, in the constructor; later calls only open, shut or scroll
 * it. A tap passes the index captured for its cell to avatarSelected, which hands it to the
 * connection, the menu's avatar and the preferences. The listeners capture this, so the dialog
 * must stay at its address while the panel can be clicked.
 */
#include "menu/avatar_dialog.h"

#include "net/connection.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"

AvatarDialog::AvatarDialog(platform::Services& services, const platform::Object& panel,
                           const platform::Object& mainAvatarObject, std::function<void()> openCredits)
    : mainAvatar(mainAvatarObject), services_(services), openCredits_(std::move(openCredits)) {
  dialog_.bind(panel);
  scrollContainer = panel.find("scrollContainer");
  contentContainer = panel.find("contentContainer");
  panel.find("avatarCreditsButton").addClickListener([this] { clickFreepikButton(); });
  panel.find("avatarDialogCloseButton").addClickListener([this] { close(); });
  fillGrid();
}

void AvatarDialog::fillGrid() {
  avatars.reserve(Avatar::kCount);
  for (int index = 0; index < Avatar::kCount; ++index) {
    auto clone = services_.scenes->instantiate("avatarChoice", contentContainer);
    Avatar avatar(clone);
    avatar.setSprite(index);
    avatar.levelContainer.setActive(false);
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Rows from the top, the grid centred in its container.
    clone.setAnchorMin({0.5f, 1});
    clone.setAnchorMax({0.5f, 1});
    clone.setPivot({0.5f, 1});
    // Columns 0 to 4 land at x = -360, -180, 0, 180 and 360. Index 7 is column 2, row 1: x = 0, y
    // = -180.
    clone.setAnchoredPosition(
        {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCell, -static_cast<float>(row) * kCell});
    clone.setSizeDelta({kCell - 16, kCell - 16});
    const int chosen = avatar.spriteIndex;
    clone.addClickListener([this, chosen] { avatarSelected(chosen); });
    clone.setActive(true);
    avatars.push_back(avatar);
  }
  // Rounds up so that a part-filled last row counts: 78 pictures give (78 + 4) / 5 = 16 rows.
  const int rows = (Avatar::kCount + kColumns - 1) / kColumns;
  contentContainer.setSizeDelta({contentContainer.sizeDelta().x, static_cast<float>(rows) * kCell});
}

void AvatarDialog::show() {
  dialog_.open();
  scrollToTop();
}

void AvatarDialog::close() { dialog_.shut(); }

void AvatarDialog::scrollToTop() { scrollContainer.setNormalizedPosition({0, 1}); }

void AvatarDialog::avatarSelected(int index) {
  close();
  // With no connection the choice still reaches the menu and the preferences.
  if (Connection::instance) Connection::instance->setPlayerAvatar(index);
  Avatar(mainAvatar).setSprite(index);
  services_.preferences->setInt("avatarIndex", index);
  services_.preferences->save();
}

void AvatarDialog::clickFreepikButton() {
  if (openCredits_) openCredits_();
}
