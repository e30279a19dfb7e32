/*
 * Sets up one language flag with its badge and turns a click into a change of language.
 * SwitchLanguage stores the choice and raises loading; the frame callback then sees the flag and
 * restarts the game, so the restart runs from the loop and not inside the click.
 */
#include "menu/language_button.h"

#include "menu/menu_controller.h"
#include "platform/loop.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "state/global_data.h"
#include "state/preferences_table.h"

LanguageButton::LanguageButton(platform::Services& services, platform::Object buttonObject, MenuController* menu,
                               std::string languageCode)
    : language(std::move(languageCode)), mc(menu), button(std::move(buttonObject)), services_(services) {
  flag = button.find("flag");
  flag.setImage("flags/" + language + "_flag");
  counterObj = button.find("counterObj");
  counterText = button.find("counterText");
  const bool feature = GlobalData::Instance && GlobalData::Instance->localizationFeature;
  // Both conditions are needed for a visible button: the feature switched on and the stored
  // preference equal to "all".
  if (!feature || prefs::getString(*services_.preferences, prefs::kLanguagesUsed) != "all") button.setActive(false);
  counterObj.setActive(false);
  // The menu can wrap the same scene object again, and a listener left from the earlier
  // LanguageButton would call a destroyed object.
  button.removeClickListeners();
  button.addClickListener([this] { SwitchLanguage(); });
  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
}

void LanguageButton::SwitchLanguage() {
  if (mc) {
    mc->loadingText.setText("");
    mc->showLoading();
  }
  services_.preferences->setString(prefs::kLanguage.name, language);
  loading = true;
}

void LanguageButton::Update(double) {
  // Without GlobalData the request stays pending and is tried again on the next frame.
  if (loading && GlobalData::Instance) GlobalData::Instance->RestartGame();
}

void LanguageButton::SetCounter(int counter) {
  if (counter == 0) {
    counterObj.setActive(false);
    return;
  }
  counterObj.setActive(true);
  counterText.setText(std::to_string(counter));
}
