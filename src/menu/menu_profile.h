#pragma once
// The menu's profile and notice dialogs: avatars, settings, help, new version
// and the rate prompt. Binds the menu's avatar, settings and help buttons,
// writes the dialogs' labels, and gives the online side its new-version,
// release-notes and rate-prompt hooks.
#include <functional>
#include <memory>

#include "menu/avatar_dialog.h"
#include "menu/help_dialog.h"
#include "menu/links.h"
#include "menu/notice_dialogs.h"
#include "menu/settings_dialog.h"

namespace platform {
struct Services;
}
class MenuController;
class MenuOnline;

class MenuProfile {
 public:
  // Made after the controller and its online side (none offline-only),
  // before their starts: the online side may open the rate prompt then.
  MenuProfile(platform::Services& services, MenuController& menu, MenuOnline* online, menu::LinkTargets links);
  ~MenuProfile();
  MenuProfile(const MenuProfile&) = delete;
  MenuProfile& operator=(const MenuProfile&) = delete;

  // The labels of these dialogs; once, when the scene starts.
  void ApplyLanguage();
  // The back key, in the menu's order; true when it closed one of these.
  bool closeHelp();
  bool closeSettings();
  bool closeRate();
  bool closeNewVersion();
  // Not in the menu's list, but a back press over the grid should close it,
  // not ask to leave the app.
  bool closeAvatars();

  menu::Links links;
  std::unique_ptr<AvatarDialog> avatarDialog;
  std::unique_ptr<SettingsDialog> settingsDialog;
  std::unique_ptr<HelpDialog> helpDialog;
  std::unique_ptr<NewVersionDialog> newVersionDialog;
  std::unique_ptr<RateGameDialog> rateGameDialog;

 private:
  platform::Services& services_;
  MenuController& menu_;
  MenuOnline* online_;
  platform::Object canvas_;
};
