/*
 * Builds the state that outlives a scene and keeps it reachable through Instance. The constructor
 * settles the language first, since the save path is derived from it, and then hooks Update to the
 * frame loop. Start comes later, when the overlay's objects can be found in the scene. Loading and
 * removing the local game both work on dataPath, where an empty path means there is no save file
 * to touch.
 */
#include "state/global_data.h"

#include <algorithm>

#include "dictionary/dictionary_reload.h"
#include "dictionary/vocabulary_cache.h"
#include "locale/language.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "rules/save_file.h"
#include "state/preferences_table.h"

GlobalData* GlobalData::Instance = nullptr;
std::function<void()> GlobalData::beforeRestart;

namespace {

constexpr double kRestartButtonAfter = 10.0;

// The ISO code for Ukrainian is "uk" while the app's own is "ua", so a system reporting either is
// matched.
bool isUkrainian(const std::string& systemLanguage) { return systemLanguage == "uk" || systemLanguage == "ua"; }

}  // namespace

GlobalData::GlobalData(platform::Services& services) : services_(services) {
  services_.loop->setTargetFrameRate(30);
#ifdef NDEBUG
  services_.log->setEnabled(false);
#else
  services_.log->setEnabled(true);
#endif
  // A second instance leaves here with alive_ false, before it reads a preference or subscribes to
  // frames, so its Start does nothing. The frame rate and log setting above are applied all the
  // same.
  if (Instance) return;  // the first instance stays
  Instance = this;
  alive_ = true;

  auto& store = *services_.preferences;
  testMode = prefs::getInt(store, prefs::kTestMode) == 1;
  languages = {"ru", "ua", "en"};
  localizationFeature = true;
  language = "en";
  auto known = [this](const std::string& code) {
    return std::find(languages.begin(), languages.end(), code) != languages.end();
  };
  // "all" lets the stored language decide, then the system's; a single known code forces that
  // language; anything else leaves "en". For example, "all" with the stored default "none" on a
  // "uk" system gives "ua".
  const std::string used = prefs::getString(store, prefs::kLanguagesUsed);
  if (used == "all") {
    const std::string stored = prefs::getString(store, prefs::kLanguage);
    if (known(stored)) {
      language = stored;
    } else {
      const std::string system = services_.device->systemLanguage();
      if (isUkrainian(system)) {
        language = "ua";
      } else if (system == "ru") {
        language = "ru";
      }
    }
  } else if (known(used)) {
    language = used;
  }
  store.setString(prefs::kLanguage.name, language);

  const auto path = rules::localSavePath(services_.device->persistentDataPath(), language);
  dataPath = path ? path->string() : std::string();

  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
}

GlobalData::~GlobalData() {
  // A rejected second instance must not unregister the first when it goes.
  if (Instance == this) Instance = nullptr;
}

void GlobalData::Start() {
  if (!alive_) return;
  auto& scenes = *services_.scenes;
  noInternetCanvas = scenes.find("noInternetCanvas");
  noInternetCanvasRestartBtn = noInternetCanvas.find("noInternetCanvasRestartBtn");
  noInternetWarningText = noInternetCanvas.find("noInternetWarningText");
  noInternetWarningRestartBtnText = noInternetCanvas.find("noInternetWarningRestartBtnText");
  if (noInternetCanvas) scenes.keepAcrossScenes(noInternetCanvas);
  noInternetCanvas.setActive(false);
  noInternetCanvasRestartBtn.setActive(false);
  // Clearing first keeps a repeated Start from stacking a second restart on one click.
  noInternetCanvasRestartBtn.removeClickListeners();
  noInternetCanvasRestartBtn.addClickListener([this] { RestartGame(); });
  if (Language::instance) {
    noInternetWarningText.setText(Language::instance->getString("no_internet_warning_text"));
    noInternetWarningRestartBtnText.setText(Language::instance->getString("no_internet_warning_restart_btn"));
  }
}

void GlobalData::Update(double dt) {
  // The time counts only while the overlay is up and falls back to 0 once it is hidden, so each
  // new outage waits the full 10 seconds before the button appears.
  if (noInternetCanvas.activeSelf()) {
    noInternetWarningShown += dt;
  } else {
    noInternetWarningShown = 0;
  }
  noInternetCanvasRestartBtn.setActive(noInternetWarningShown > kRestartButtonAfter);
}

void GlobalData::switchInternetWarning(bool state) { noInternetCanvas.setActive(state); }

void GlobalData::RestartGame() {
  if (beforeRestart) beforeRestart();
  // This comes last because the handler destroys this object: no member may be used after it.
  if (restartHandler) restartHandler();
}

void GlobalData::reloadDictionary() {
  auto* cache = dictionary::VocabularyCache::instance;
  // Without a cache the dictionary fields keep what they held.
  if (!cache) return;
  dictionary::ReloadServices io;
  io.readResource = [this](const std::string& path) { return services_.resources->loadText(path); };
  io.log = [this](const std::string& line) { services_.log->line(line); };
  io.milliseconds = [this] { return static_cast<std::int64_t>(services_.loop->realtimeSinceStartup() * 1000.0); };
  auto result = dictionary::reloadDictionary(language, *cache, io);
  dict = result.resourcePath;
  words = std::move(result.words);
  numberOfWords = result.numberOfWords;
}

void GlobalData::LoadLocalProgress() {
  if (dataPath.empty()) {
    progress = rules::ProgressData{};
    return;
  }
  auto outcome = rules::loadLocalProgress(dataPath);
  // A missing or empty file just means no saved game, so it is not logged. The record is taken
  // over whatever the status.
  if (outcome.status != rules::LoadStatus::Loaded && outcome.status != rules::LoadStatus::Missing &&
      outcome.status != rules::LoadStatus::Empty) {
    services_.log->line("local save not read: " + outcome.reason);
  }
  progress = std::move(outcome.record);
}

void GlobalData::RemoveLocalProgress() {
  if (dataPath.empty()) return;
  const auto outcome = rules::removeLocalProgress(dataPath);
  // With a status other than these two, the record in memory stays as it is.
  if (outcome.status == rules::RemoveStatus::Replaced) {
    progress = rules::ProgressData{};
  } else if (outcome.status == rules::RemoveStatus::Failed) {
    // The game is over even if its file could not be emptied: never offer it again this run.
    progress = rules::ProgressData{};
    services_.log->line("local save not emptied: " + outcome.error);
  }
}
