#pragma once
// The application-wide state: interface language, test mode, the save path,
// the kind of game, the scene the player came from, the record handed from
// menu to game, and the offline overlay.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/scene_object.h"
#include "platform/subscription.h"
#include "rules/progress_data.h"
#include "state/shown_board.h"

namespace platform {
struct Services;
}
#include <memory>

#include "dictionary/word_list.h"

class GlobalData {
 public:
  // Runs the initialisation; a second instance created while one lives
  // destroys itself at once (alive() is false) and the first keeps its state.
  explicit GlobalData(platform::Services& services);
  ~GlobalData();
  GlobalData(const GlobalData&) = delete;
  GlobalData& operator=(const GlobalData&) = delete;

  static GlobalData* Instance;
  bool alive() const { return alive_; }

  // The intro scene's start: finds the overlay, keeps it across scenes and
  // writes its texts.
  void Start();
  // The per-frame step: the overlay timer.
  void Update(double dt);

  void switchInternetWarning(bool state);
  // Asks the app to rebuild every application-wide object but the word-list
  // cache and to load "intro" again (restartHandler does the destroying,
  // since this object is among what goes).
  void RestartGame();
  void reloadDictionary();
  void LoadLocalProgress();
  void RemoveLocalProgress();

  // Fields in declaration order.
  std::string dict;
  platform::Object noInternetCanvas;
  platform::Object noInternetCanvasRestartBtn;
  double noInternetWarningShown = 0;
  platform::Object noInternetWarningText;
  platform::Object noInternetWarningRestartBtnText;
  std::shared_ptr<const dictionary::WordList> words;
  int numberOfWords = 0;
  rules::ProgressData progress;
  // What the next game screen tells the player first (a refused move, said
  // again over the stored game loaded after it).
  std::string gameNotice;
  // What the next menu tells the player first: a failure whose screen was
  // gone when its answer came (a refused new player, a move refused after
  // its game was left). A later one replaces it.
  struct Notice {
    std::string title;
    std::string text;
  };
  std::optional<Notice> menuNotice;
  // What the game screen showed of each Internet game, by game id: the
  // next screen of that game tells the opponent's new tiles from it.
  std::map<int32_t, ShownBoard> shownBoards;
  // The one-device game that the next game screen starts again (the
  // result card's rematch): a seat name per player ("person" or a computer
  // level, as a record's seats) and the hints each person gets.
  struct LocalRematch {
    rules::TextList seats;
    int32_t hintsPerGame = 0;
  };
  std::optional<LocalRematch> localRematch;
  std::string dataPath;
  std::string gameType = "local";
  std::string lastScene = "menu";
  bool localizationFeature = false;
  std::vector<std::string> languages;
  std::string language;
  bool testMode = false;

  // Set by the app: destroys the application-wide objects and loads "intro".
  std::function<void()> restartHandler;
  // Run by RestartGame before restartHandler: set by the live connection (a
  // layer above this one) to take its banner down.
  static std::function<void()> beforeRestart;

 private:
  platform::Services& services_;
  platform::Subscription frame_;
  bool alive_ = false;
};
