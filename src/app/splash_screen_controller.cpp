/*
 * Shows the loading text and checks on each frame whether the connection has been tested, then
 * moves on to the menu.
 */
#include "app/splash_screen_controller.h"

#include "locale/language.h"
#include "net/connection.h"
#include "platform/loop.h"
#include "platform/scenes.h"
#include "platform/services.h"

SplashScreenController::SplashScreenController(platform::Services& services) : services_(services) {
  loadingText = services_.scenes->find("loadingText");
  // Without a language table the label keeps the text the scene gave it.
  if (Language::instance) loadingText.setText(Language::instance->getString("loading_data"));
  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
}

void SplashScreenController::Update(double) {
  // The instance is tested before its flag is read, because there may be no connection yet; the
  // next frame simply tries again.
  if (wentToMenu || !Connection::instance || !Connection::instance->connection_checked) return;
  // Set before the load, so that further frames of this scene cannot ask for the menu twice.
  wentToMenu = true;
  services_.scenes->loadScene("menu");
}
