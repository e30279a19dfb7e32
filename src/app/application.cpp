/*
 * Registers a factory for each of the three scenes and builds what a scene needs when the platform
 * loads it. The intro makes the application-wide instances that the menu and the game then rely
 * on, so it has to run first. Each factory returns a shared pointer that owns the scene's
 * controllers. A restart only sets a flag and loads the intro again, which then tears the old
 * instances down before making new ones.
 */
#include "app/application.h"

#include "app/screen_reader_texts.h"
#include "app/splash_screen_controller.h"
#include "board/camera_scale.h"
#include "board/connection_game_link.h"
#include "board/game_controller.h"
#include "board/screen_reader_labels.h"
#include "board/swiper.h"
#include "dictionary/vocabulary_cache.h"
#include "locale/language.h"
#include "menu/menu_controller.h"
#include "menu/menu_online.h"
#include "menu/menu_profile.h"
#include "net/connection.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/colour_scheme.h"
#include "state/global_data.h"

// Registering loads nothing; launch() does. The factories capture this, so the Application has to
// stay in place for as long as the scenes may call them.
Application::Application(platform::Services& services, AppSettings settings)
    : services_(services),
      settings_(std::move(settings)),
      colourScheme_(std::make_unique<colour_scheme::Follower>(services_)) {
  services_.scenes->registerScene("intro", [this](platform::Scenes&) { return startIntro(); });
  services_.scenes->registerScene("menu", [this](platform::Scenes&) { return startMenu(); });
  services_.scenes->registerScene("game", [this](platform::Scenes&) { return startGame(); });
}

Application::~Application() = default;

void Application::launch() { services_.scenes->loadScene("intro"); }

void Application::tearDownForRestart() {
  // The canvas is reached through globalData_, so it is destroyed before the reset below. The
  // language table goes before the application state because its currentLanguage callback reads
  // that state.
  if (globalData_) globalData_->noInternetCanvas.destroy();
  connection_.reset();
  language_.reset();
  globalData_.reset();
}

std::shared_ptr<void> Application::startIntro() {
  // The teardown waits until here because restartHandler lives inside the GlobalData: resetting
  // globalData_ from the handler would destroy the function while it runs.
  if (restartPending_) {
    restartPending_ = false;
    tearDownForRestart();
  }
  // A second instance (intro loaded again without a restart) destroys
  // itself; the live one keeps its state.
  auto global = std::make_unique<GlobalData>(services_);
  // Only an instance that is kept gets the handler; a rejected one is destroyed when this function
  // returns.
  if (global->alive()) {
    global->restartHandler = [this] {
      restartPending_ = true;
      services_.scenes->loadScene("intro");
    };
    globalData_ = std::move(global);
  }
  auto connection = std::make_unique<Connection>(services_, settings_.connection);
  // Push registration is likewise made only for a connection that is kept, so a rejected duplicate
  // does not register.
  if (connection->alive()) {
    connection_ = std::move(connection);
    connection_->registerForPush();
  }

  Language::Settings settings;
  // Reads the instance at each call instead of capturing a pointer, so it follows a replaced
  // GlobalData and falls back to "en" when there is none.
  settings.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
  if (!settings_.supportEmail.empty()) settings.supportEmail = settings_.supportEmail;
  auto language = std::make_unique<Language>(std::move(settings));
  if (language->alive()) language_ = std::move(language);

  auto cache = std::make_unique<dictionary::VocabularyCache>();
  // The teardown leaves cache_ alone, so after a restart the earlier cache stays unless the new
  // one reports itself alive.
  if (cache->alive()) cache_ = std::move(cache);

  // Comes after the connection, the language and the cache are in place. On a repeated intro
  // without a restart this starts the kept GlobalData again.
  if (globalData_) globalData_->Start();
  shareScreenReaderTexts(*services_.scenes);
  return std::make_shared<SplashScreenController>(services_);
}

namespace {

// The game scene's controllers. The game controller steps first each frame,
// so the camera reads its flags of the same frame.
struct GameScene {
  // Members are built in declaration order, so game exists before the swiper and the camera
  // receive hooks that read it, and it outlives them on destruction. The hooks and callbacks
  // capture this, so the scene must not move; make_shared builds it in place.
  GameScene(platform::Services& services, rules::RandomSource* random)
      : game(services, random), swiper(services, hooks()), camera(services, hooks()), labels(services, game) {
    game.online = &link;
    game.zoomIn = [this](platform::Vec3 centre) { camera.ZoomIn(centre); };
    game.lowerCameraYMin = [this](float by) { camera.yMin -= by; };
  }
  // Each hook is a function rather than a copied flag, so the swiper and the camera see the game's
  // state at the moment they ask.
  board::BoardInputHooks hooks() {
    board::BoardInputHooks h;
    h.curtainShown = [this] { return game.curtain.activeSelf(); };
    h.letterDragging = [this] { return game.letterDragging; };
    h.uiTouched = [this] { return game.uiTouched; };
    // While this is true the camera ignores pinches and double taps. Any one open panel, alert or
    // dialog, or swap mode, is enough.
    h.gesturesBlocked = [this] {
      return game.swapMode || game.NoWordAlert.activeSelf() || game.ErrorAlert.activeSelf() ||
             game.confirmationDialog.activeSelf() || game.isVocabularyPanelOpen || game.isMenuOpen ||
             game.isDetailsPanelOpen;
    };
    return h;
  }
  board::ConnectionGameLink link;
  board::GameController game;
  board::Swiper swiper;
  board::CameraScale camera;
  board::ScreenReaderLabels labels;
};

}  // namespace

std::shared_ptr<void> Application::startGame() {
  shareScreenReaderTexts(*services_.scenes);
  // The random source is not owned: whoever set it must keep it alive while games use it.
  auto scene = std::make_shared<GameScene>(services_, gameRandom_);
  // Runs once the whole scene is built, because the game's layout lowers the camera's yMin. Done
  // earlier, the camera's own start would overwrite the lowered bound.
  scene->game.Start();
  return scene;
}

std::shared_ptr<void> Application::startMenu() {
  // The online side is made after the controller and goes before it.
  struct MenuScene {
    // Declaration order matters: members are destroyed in reverse, so the profile and the online
    // side go before the menu they refer to.
    std::unique_ptr<MenuController> menu;
    std::unique_ptr<MenuOnline> online;
    std::unique_ptr<MenuProfile> profile;
  };
  shareScreenReaderTexts(*services_.scenes);
  auto scene = std::make_shared<MenuScene>();
  scene->menu = std::make_unique<MenuController>(services_);
  scene->online = std::make_unique<MenuOnline>(services_, *scene->menu);
  // A plain pointer back, since the scene owns both objects. It is set before menu->Start(), as is
  // the profile's below.
  scene->menu->online = scene->online.get();
  auto* online = scene->online.get();
  // The dialog is looked up at the click, not now; the captured pointer is good for as long as the
  // scene lives.
  scene->menu->historyButton.addClickListener([online] { online->historyDialog->show(); });
  scene->profile = std::make_unique<MenuProfile>(
      services_, *scene->menu, online,
      menu::LinkTargets{settings_.supportEmail, settings_.storePage, settings_.creditsPage});
  scene->menu->profile = scene->profile.get();
  // The menu starts only when both of its back pointers are set, and the online side starts last,
  // after its texts are applied.
  scene->menu->Start();
  scene->online->ApplyLanguage();
  scene->profile->ApplyLanguage();
  scene->online->Start();
  return scene;
}
