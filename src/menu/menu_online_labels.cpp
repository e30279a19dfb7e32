// The fixed labels of the dialogs the online menu owns, written once when the
// scene starts (the menu controller writes its own and the one-device ones).
#include <string>
#include <utility>
#include <vector>

#include "locale/language.h"
#include "menu/menu_controller.h"
#include "menu/menu_online.h"
#include "platform/scenes.h"
#include "platform/services.h"

// Looks up each label by its object's name in the scene, then lets the player-details and ratings
// dialogs label themselves. Both are built in the constructor, so they exist by now. Without a
// loaded language nothing is written.
void MenuOnline::ApplyLanguage() {
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  // Each pair is a scene object and its language key. A key may serve several objects, as "join"
  // does for two. The names are matched only at run time, so an object renamed in the scene must
  // be renamed here too.
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"newGameDialogFriendTitle", "newgame_dialog_friend_title"},
      {"newGameDialogFriendChoiceTitle", "newgame_dialog_friend_title"},
      {"newGameDialogFriendDescr", "newgame_dialog_friend_descr"},
      {"newGameDialogFriendChoiceDescr", "newgame_dialog_friend_choice_descr"},
      {"newGameDialogCreate", "create"},
      {"newGameDialogJoin", "join"},
      {"newGameDialogCodeJoin", "join"},
      {"newGameDialogCodeDescr", "newgame_dialog_friend_code_descr"},
      {"newGameDialogCancel", "cancel"},
      {"newGameDialogCodeError", "newgame_dialog_friend_code_error"},
      {"newGameDialogInternetTitle", "newgame_dialog_internet_title"},
      {"newGameSettingsTitle", "newgame_settings_dialog_title"},
      {"newGameSettingsFewWordsTitle", "newgame_settings_dialog_title_few_words"},
      {"newGameSettingsFewWordsDescr", "newgame_settings_dialog_descr_few_words"},
      {"newGameSettingsOneLineTitle", "newgame_settings_dialog_title_one_line"},
      {"newGameSettingsOneLineDescr", "newgame_settings_dialog_descr_one_line"},
      {"nameDialogTitle", "name_dialog_title"},
      {"nameDialogQuestion", "name_dialog_question"},
      {"nameDialogButtonText", "name_dialog_btn"},
      {"historyDialogTitle", "history_dialog_title"},
      {"historyDialogLastUpdate", "history_dialog_last_update"},
      {"historyDialogEmptyText", "history_dialog_empty"},
  };
  for (const auto& [name, key] : labels) scenes.find(name).setText(lang.getString(key));
  // The exclamation mark is added here, so the language text needs only the word.
  const std::string start = lang.getString("start") + "!";
  for (const char* name :
       {"newGameDialogStart2", "newGameDialogStart3", "newGameSettingsStart1", "newGameSettingsStart2"}) {
    scenes.find(name).setText(start);
  }
  // The limit is read from the controller, so the text follows it.
  scenes.find("newGameDialogInternetDescr")
      .setText(lang.getFormattedString("newgame_dialog_internet_descr", std::to_string(menu_.maxSessions)));
  // Both bonuses share one template; the numbers are literals here and do not follow a change made
  // elsewhere.
  scenes.find("newGameSettingsFewWordsBonus")
      .setText(lang.getFormattedString("newgame_settings_dialog_points_bonus", "1"));
  scenes.find("newGameSettingsOneLineBonus")
      .setText(lang.getFormattedString("newgame_settings_dialog_points_bonus", "1.6"));
  // Uses the stored formula for now; infoLoaded writes the text again with the server's.
  updateRatingsText();
  playerDetailsDialog->ApplyLanguage();
  ratingsDialog->ApplyLanguage();
}
