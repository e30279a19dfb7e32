#include "app/application.h"

#include "app/global_data.h"
#include "app/language.h"
#include "app/splash_screen_controller.h"
#include "board/game_controller.h"
#include "dictionary/vocabulary_cache.h"
#include "menu/menu_controller.h"
#include "net/connection.h"
#include "platform/scenes.h"
#include "platform/services.h"

Application::Application(platform::Services& services) : services_(services) {
  services_.scenes->registerScene("intro", [this](platform::Scenes&) { return startIntro(); });
  services_.scenes->registerScene("menu", [this](platform::Scenes&) { return startMenu(); });
  services_.scenes->registerScene("game", [this](platform::Scenes&) {
    auto game = std::make_shared<board::GameController>(services_);
    game->Start();
    return std::shared_ptr<void>(game);
  });
}

Application::~Application() = default;

void Application::launch() { services_.scenes->loadScene("intro"); }

void Application::tearDownForRestart() {
  if (globalData_) globalData_->noInternetCanvas.destroy();
  connection_.reset();
  language_.reset();
  globalData_.reset();
}

std::shared_ptr<void> Application::startIntro() {
  if (restartPending_) {
    restartPending_ = false;
    tearDownForRestart();
  }
  // A second instance (intro loaded again without a restart) destroys
  // itself; the live one keeps its state.
  auto global = std::make_unique<GlobalData>(services_);
  if (global->alive()) {
    global->restartHandler = [this] {
      restartPending_ = true;
      services_.scenes->loadScene("intro");
    };
    globalData_ = std::move(global);
  }
  auto connection = std::make_unique<Connection>(services_);
  if (connection->alive()) connection_ = std::move(connection);

  Language::Settings settings;
  settings.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
  auto language = std::make_unique<Language>(std::move(settings));
  if (language->alive()) language_ = std::move(language);

  auto cache = std::make_unique<dictionary::VocabularyCache>();
  if (cache->alive()) cache_ = std::move(cache);

  if (globalData_) globalData_->Start();
  return std::make_shared<SplashScreenController>(services_);
}

std::shared_ptr<void> Application::startMenu() {
  auto menu = std::make_shared<MenuController>(services_);
  menu->Start();
  return menu;
}
