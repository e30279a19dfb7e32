#pragma once
// The app's objects that outlive scene loads, and the three scenes: "intro"
// makes the application-wide instances and shows the launch screen, "menu"
// the main menu, "game" the game screen.
#include <memory>

#include "app/app_settings.h"

class GlobalData;
class Connection;
class Language;
namespace rules {
class RandomSource;
}
namespace dictionary {
class VocabularyCache;
}
namespace platform {
struct Services;
}
namespace colour_scheme {
class Follower;
}

class Application {
 public:
  explicit Application(platform::Services& services, AppSettings settings = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Loads "intro"; the platform's loop does the rest.
  void launch();
  // The bag's draws in the games started from now on: a seeded source makes
  // a game repeatable (tests); none means one seeded from the device.
  void setGameRandom(rules::RandomSource* random) { gameRandom_ = random; }

 private:
  std::shared_ptr<void> startIntro();
  std::shared_ptr<void> startMenu();
  std::shared_ptr<void> startGame();
  // Destroys the overlay, the connection, the localisation table and the
  // application state; the word-list cache stays.
  void tearDownForRestart();

  platform::Services& services_;
  AppSettings settings_;
  std::unique_ptr<GlobalData> globalData_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<dictionary::VocabularyCache> cache_;
  bool restartPending_ = false;
  rules::RandomSource* gameRandom_ = nullptr;
  // Light or dark from the first scene on (the intro's too).
  std::unique_ptr<colour_scheme::Follower> colourScheme_;
};
