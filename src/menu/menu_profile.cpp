/*
 * Builds the avatar, settings, help, new-version and rate dialogs and connects them to the menu's
 * buttons, to the outgoing links and to the online side's hooks. The constructor hands out
 * callbacks that point back to this object, and the destructor withdraws the hooks and the canvas
 * component. ApplyLanguage fills in the labels. The close functions serve the back key: each
 * reports whether it closed its dialog, so the caller knows whether the key press has been used.
 */
#include "menu/menu_profile.h"

#include <string>
#include <utility>
#include <vector>

#include "locale/language.h"
#include "menu/menu_controller.h"
#include "menu/menu_online.h"
#include "platform/device.h"
#include "platform/scenes.h"
#include "platform/services.h"

// The online side may be null, and then no hooks are set. The links member is declared before the
// dialogs and so destroyed after them, which keeps it valid for the dialog callbacks that use it.
MenuProfile::MenuProfile(platform::Services& services, MenuController& menu, MenuOnline* online, menu::LinkTargets targets)
    : links(services, std::move(targets)), services_(services), menu_(menu), online_(online) {
  auto& scenes = *services_.scenes;
  // The rate dialog first: the menu may open it during its own start.
  rateGameDialog = std::make_unique<RateGameDialog>(services_, scenes.find("rateGameDialog"),
                                                    [this] { links.openStorePage(); });
  // Receives the same avatar object that the online side redraws from the server's answer.
  avatarDialog = std::make_unique<AvatarDialog>(services_, scenes.find("avatarDialog"), menu_.mainAvatar,
                                                [this] { links.openCreditsPage(); });
  settingsDialog = std::make_unique<SettingsDialog>(services_, scenes.find("settingsDialog"), &menu_);
  helpDialog = std::make_unique<HelpDialog>(scenes.find("helpDialog"), [this] { links.sendEmail(); });
  newVersionDialog = std::make_unique<NewVersionDialog>(scenes.find("newVersionDialog"),
                                                        [this] { links.openStorePage(); });

  // Scene tests reach the dialogs through the menu's "Canvas" (not owned there).
  canvas_ = scenes.find("Canvas");
  // The empty deleter keeps the canvas from deleting this object. The component is kept under its
  // own type, apart from the receiver that MenuOnline sets on the same canvas.
  canvas_.setComponent<MenuProfile>(std::shared_ptr<MenuProfile>(this, [](MenuProfile*) {}));

  scenes.find("avatarsButton").addClickListener([this] { avatarDialog->show(); });
  scenes.find("settingsButton").addClickListener([this] { settingsDialog->show(); });
  scenes.find("helpButton").addClickListener([this] { helpDialog->show(); });

  // MenuOnline calls the first two from infoLoaded and the rate prompt from its Start, so they
  // have to be set before the scene's start.
  if (online_) {
    online_->showNewVersion = [this] { newVersionDialog->show(); };
    online_->showReleaseNotes = [this] { helpDialog->show("versions"); };
    online_->showRateDialog = [this] { rateGameDialog->show(); };
  }
}

MenuProfile::~MenuProfile() {
  // Cleared only while it still names this object, so a profile registered later is left in place.
  if (menu_.profile == this) menu_.profile = nullptr;
  // The online side outlives nothing here, but its hooks must not call a dead dialog.
  if (online_) {
    // MenuOnline tests each hook before calling it, so an empty one simply shows nothing.
    online_->showNewVersion = nullptr;
    online_->showReleaseNotes = nullptr;
    online_->showRateDialog = nullptr;
  }
  // Again only this object's own entry is removed, not one set by a successor.
  if (canvas_ && canvas_.getComponent<MenuProfile>().get() == this) canvas_.setComponent<MenuProfile>(nullptr);
}

void MenuProfile::ApplyLanguage() {
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  // Pairs of scene object and language key. A new fixed label needs only a line here; texts with a
  // value in them are written separately below the loop.
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"settingsTitleText", "settings_title"},
      {"settingsNickChangeText", "settings_nick_change"},
      {"settingsNickChangeBtnText", "settings_nick_change_btn"},
      {"settingsFbNotLoggedText", "settings_fb_not_logged"},
      {"settingsFbLoginText", "settings_fb_login"},
      {"settingsFbLogoutText", "settings_fb_logout"},
      {"settingsSignInUnavailableText", "settings_sign_in_unavailable"},
      {"settingsSubtitleText", "settings_subtitle"},
      {"settingsTurnOffSoundsText", "settings_turn_off_sounds"},
      {"settingsIAmPlayingText", "settings_i_am_playing"},
      {"settingsAllLanguagesText", "settings_all_languages"},
      {"settingsUaLanguagesText", "settings_ua_languages"},
      {"settingsRuLanguagesText", "settings_ru_languages"},
      {"settingsEnLanguagesText", "settings_en_languages"},
      {"settingsTurnOffChatText", "settings_turn_off_chat"},
      {"settingsTurnOffZoomText", "settings_turn_off_zoom"},
      {"settingsColourSchemeText", "settings_colour_scheme"},
      {"settingsColourSchemeSystemText", "settings_colour_scheme_system"},
      {"settingsColourSchemeLightText", "settings_colour_scheme_light"},
      {"settingsColourSchemeDarkText", "settings_colour_scheme_dark"},
      {"settingsTurnOffHandOffText", "settings_turn_off_handoff"},
      {"avatarDialogTitleText", "avatar_dialog_title"},
      {"avatarCreditsText", "avatar_dialog_credits"},
      {"rateGameTitleText", "rate_game_title"},
      {"rateGameContentText", "rate_game_content"},
      {"rateGameBtnText", "rate_game_btn"},
      {"rateGameDontWantText", "rate_game_dontwant"},
      {"helpDialogTitleText", "help_dialog_title"},
      {"helpDialogRulesText", "help_dialog_rules_text"},
      {"helpDialogContactsText", "help_dialog_contacts_text"},
      {"helpDialogMailBtnText", "help_dialog_mail_btn"},
      {"helpDialogRulesBtnText", "help_dialog_rules_btn"},
      {"helpDialogContactsBtnText", "help_dialog_contacts_btn"},
      {"helpDialogRatingsBtnText", "help_dialog_ratings_btn"},
      {"helpDialogLevelsBtnText", "help_dialog_levels_btn"},
      {"helpDialogLanguagesBtnText", "help_dialog_languages_btn"},
      {"helpDialogVersionsBtnText", "help_dialog_versions_btn"},
      {"helpDialogLevelsText", "help_dialog_levels_text"},
      {"newVersionTitleText", "new_version_dialog_title"},
      {"newVersionText", "new_version_dialog_text"},
      {"newVersionButtonText", "new_version_dialog_button"},
  };
  for (const auto& [name, key] : labels) scenes.find(name).setText(lang.getString(key));
  scenes.find("helpDialogLanguagesText")
      .setText(lang.getFormattedString("help_dialog_languages_text", std::to_string(menu_.maxSessions)));
  // The template receives the version of the running app. The online side opens this tab when that
  // version differs from the one last seen.
  scenes.find("helpDialogVersionsText")
      .setText(lang.getFormattedString("help_dialog_versions_text", services_.device->appVersion()));
  // The ratings text ("helpDialogRatingsText") is the online side's: it follows the server's formula.
}

// The check comes first, so with the dialog closed the result is false and the key press is free
// for the next candidate. The other close functions keep the same rule.
bool MenuProfile::closeHelp() {
  if (!helpDialog->isShown()) return false;
  helpDialog->close();
  return true;
}

bool MenuProfile::closeSettings() {
  if (!settingsDialog->isShown()) return false;
  settingsDialog->close();
  return true;
}

bool MenuProfile::closeRate() {
  if (!rateGameDialog->isShown()) return false;
  rateGameDialog->close();
  return true;
}

bool MenuProfile::closeAvatars() {
  if (!avatarDialog->isShown()) return false;
  avatarDialog->close();
  return true;
}

// This notice opens on a server answer and not on a click, so it may appear while another dialog
// is up. Stopping at the first true result makes one key press close one dialog.
bool MenuProfile::closeNewVersion() {
  if (!newVersionDialog->isShown()) return false;
  newVersionDialog->close();
  return true;
}
