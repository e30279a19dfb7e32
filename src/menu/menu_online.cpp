/*
 * Keeps the menu in step with the server: Start and Update ask the connection for information, and
 * infoLoaded takes the answer, writes it into the menu and the preferences and has renderGames
 * rebuild the game lists. Timers advanced by Update decide when to ask again, when loaded ratings
 * expire and when a loading screen has lasted too long. Two flags order the work: a game from a
 * push notification waits for the first answer, and answers are ignored once a game's record has
 * arrived.
 */
#include "menu/menu_online.h"

#include <map>
#include <string>

#include "locale/language.h"
#include "menu/menu_controller.h"
#include "net/connection.h"
#include "platform/device.h"
#include "platform/loop.h"
#include "platform/markup.h"
#include "platform/preferences.h"
#include "platform/push.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"
#include "views/avatar.h"

namespace {

constexpr const char* kDefaultRatingFormula = "PP+(PP/5*(WP/LP))";

bool online() { return Connection::instance && Connection::instance->connected; }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

MenuOnline::MenuOnline(platform::Services& services, MenuController& menu) : services_(services), menu_(menu) {
  // The default hook, called by infoLoaded after an answer. A banner is requested only while the
  // connection has none, an interstitial on each call.
  requestAds = [] {
    auto* c = Connection::instance;
    if (!c) return;
    if (!c->banner) c->RequestBanner();
    c->RequestInterstitial();
  };
  auto& scenes = *services_.scenes;
  historyDialog = std::make_unique<HistoryDialog>(scenes.find("historyDialog"));
  // The rows it marks as read on closing are the finished-game entries.
  historyDialog->innerContent = menu_.GamesHistoryList;
  // Not only the back key closes it: touch screens without one need a button.
  scenes.find("historyDialog").find("historyDialogCloseButton").addClickListener([this] { historyDialog->close(); });
  nameDialog = std::make_unique<NameDialog>(services_, scenes.find("nameDialog"));
  newLevelDialog = std::make_unique<NewLevelDialog>(services_, scenes.find("newLevelDialog"));
  newGameSettingsDialog = std::make_unique<NewGameSettingsDialog>(scenes.find("newGameSettingsDialog"), &menu_);
  // The controller keeps ownership of its new-game dialog; only a plain pointer is held here, and
  // it stays null when there is no such dialog.
  if (menu_.newGameDialog) {
    newGameOnline = menu_.newGameDialog.get();
    newGameOnline->gameSettingsDialog = newGameSettingsDialog.get();
  }
  playerDetailsDialog = std::make_unique<PlayerDetailsDialog>(services_, scenes.find("playerDetailsDialog"));
  showPlayerStats = [this](int playerId) { playerDetailsDialog->showPlayerInfo(playerId); };
  playerStatsReceived = [this](const net::Json& stats) { playerDetailsDialog->dataReceived(stats); };
  ratingsDialog = std::make_unique<RatingsDialog>(services_, scenes.find("ratingsDialog"), *this);
  ratingsDialog->showPlayerInfo = [this](int playerId) { playerDetailsDialog->showPlayerInfo(playerId); };
  menu_.ratingsButton.addClickListener([this] { ratingsDialog->show(); });
  rematchDialog = std::make_unique<RematchDialog>(services_, scenes.find("rematchDialog"),
                                                  scenes.find("rematchNoticeDialog"));
  rematchDialog->showLoading = [this] { menu_.showLoading(); };
  rematchDialog->hideLoading = [this] { menu_.hideLoading(); };
  rematchDialog->ApplyLanguage();
  sessionText = menu_.sessionsContainer.find("sessionText");
  helpDialogRatingsText = scenes.find("helpDialogRatingsText");
  // infoLoaded stores the formula of the last answer, so the help text can show it before the
  // server is heard again. The constant serves only until one has been stored.
  ratingsFormula = services_.preferences->getString("ratingFormula", kDefaultRatingFormula);

  // The connection finds the menu's receiver on "Canvas"; this object does
  // not own itself, so the component is taken off again in the destructor.
  canvas_ = scenes.find("Canvas");
  // The empty deleter matters: without it the last shared reference to go would delete an object
  // that is owned elsewhere.
  canvas_.setComponent<net::MenuResponses>(std::shared_ptr<net::MenuResponses>(this, [](net::MenuResponses*) {}));

  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
  focus_ = services_.device->onFocus([this](bool focused) {
    if (focused) timeFromLastMenuUpdate = menuUpdateInterval + 1;
  });
}

MenuOnline::~MenuOnline() {
  // The controller and its new-game dialog outlive this object.
  if (newGameOnline) newGameOnline->gameSettingsDialog = nullptr;
  // Taken off only if the canvas still holds this very object. A receiver set there since then
  // must stay.
  if (canvas_ && canvas_.getComponent<net::MenuResponses>().get() == this) {
    canvas_.setComponent<net::MenuResponses>(nullptr);
  }
}

void MenuOnline::Start() {
  if (!online()) return;
  // The flag says whether fresh ratings are held: 1 after an answer that brought them, 0 at first
  // and once they are older than ratingsValidTimeout.
  Connection::instance->loadInfo(ratingsDataLoaded);
  if (menu_.previousScene == "menu") return;
  // Back from a game: an interstitial when one is due, else perhaps the rate prompt.
  if (Connection::instance->showInterstitialIfAppropriate()) return;
  auto& prefs = *services_.preferences;
  // All the conditions must hold: the game is not marked as rated, timePlayed is above 1200 and
  // the hook is set. MenuProfile sets that hook, so it has to be built before this runs.
  if (prefs.getInt("gameRated", 0) == 0 && prefs.getFloat("timePlayed", 0) > 1200 && showRateDialog) showRateDialog();
}

void MenuOnline::Update(double dt) {
  // A click on a push notification opens its game once the menu has its list.
  if (infoShown_ && online() && services_.push && !gameOpening_) {
    // The id is asked for only after the conditions above hold, so until then it is left with the
    // push service. Ids of 0 or less are dropped, because continueGame reads 0 as the one-device
    // game.
    if (const int id = services_.push->takeOpenedGame(); id > 0) continueGame(id);
  }
  ratingsLastUpdate += dt;
  timeFromLastRatingsLoad += dt;
  // Only the flag expires; ratingsInfo keeps its old content until an answer brings new ratings.
  if (timeFromLastRatingsLoad > ratingsValidTimeout + platform::kTimeTolerance) ratingsDataLoaded = 0;

  timeFromLastMenuUpdate += dt;
  if (timeFromLastMenuUpdate > menuUpdateInterval + platform::kTimeTolerance && online()) {
    // While offline the timer runs on past the interval, so the request goes out on the first
    // frame with a connection. Resetting it here keeps the requests a full interval apart.
    timeFromLastMenuUpdate = 0;
    // A menu that opened offline lists nothing from the server yet: its first
    // answer is awaited behind the loading screen, as at a connected start.
    if (!infoShown_) menu_.showLoading();
    Connection::instance->loadInfo(ratingsDataLoaded);
  }

  // A new player typing his nickname keeps the loading screen up behind the
  // prompt; that time must not count, or the menu would restart under him.
  if (menu_.LoadingScreen.activeSelf() && !nameDialog->isShown()) {
    loadingScreenTimer += dt;
    // A wait of more than loadingScreenLimit (5 seconds) is given up: the socket is closed and the
    // intro scene loaded, so the player is not left behind the loading screen.
    if (loadingScreenTimer > loadingScreenLimit + platform::kTimeTolerance) {
      loadingScreenTimer = 0;
      if (Connection::instance) Connection::instance->closeSocket();
      services_.scenes->loadScene("intro");
    }
  }
}

void MenuOnline::continueGame(int gameId) {
  // Id 0 stands for the game on one device, which the controller opens without asking the server.
  if (gameId == 0) {
    menu_.continueGameOnOneDevice();
    return;
  }
  // The screen stays up until the game's record arrives and gameDataLoaded changes the scene. If
  // no record comes, the limit in Update ends the wait.
  menu_.showLoading();
  if (Connection::instance) Connection::instance->loadGame(gameId);
}

void MenuOnline::gameDataLoaded() {
  // From here until the scene changes, infoLoaded drops late answers and Update opens no game from
  // a notification.
  gameOpening_ = true;
  if (auto* global = GlobalData::Instance) global->gameType = "internet";
  services_.scenes->loadScene("game");
}

void MenuOnline::wrongCodeError() {
  if (newGameOnline) newGameOnline->wrongCodeError();
}

void MenuOnline::reloadMenuInOneSecond() { nameDialog->reloadMenuInOneSecond(); }

// Hides the badge of unread finished games. renderGames brings it back when a later answer lists
// unread ones.
void MenuOnline::readAllHistoryItemsComplete() { historyDialog->historyCounter.setActive(false); }

void MenuOnline::dataReceived(const net::Json& stats) {
  if (playerStatsReceived) playerStatsReceived(stats);
}

void MenuOnline::updateRatingsText() {
  if (!Language::instance) return;
  // The label is set as markup, so the formula is escaped first; a "<" in it would otherwise be
  // read as the start of a tag.
  const auto text = Language::instance->getFormattedString("help_dialog_ratings_text",
                                                           platform::escapeMarkup(ratingsFormula));
  // Slashes may arrive with a backslash before them: "PP\/5" is shown as "PP/5".
  helpDialogRatingsText.setText(replaceAll(text, "\\/", "/"));
}

void MenuOnline::infoLoaded(const net::Json& answer) {
  // A refresh answered after a game was opened, before the scene changes,
  // would read the local save over the record of that game.
  if (gameOpening_) return;
  const net::JsonReader info(answer);
  // Set for a new user's answer as well, so later refreshes do not raise the loading screen again.
  infoShown_ = true;
  menu_.statsButton.setActive(true);
  menu_.historyButton.setActive(true);
  menu_.ratingsButton.setActive(true);
  if (info.text("result") == "new_user") {
    // Nothing else is read from a new user's answer. The return also skips hideLoading, so a
    // loading screen that is up stays behind the prompt.
    nameDialog->show();
    return;
  }
  auto& prefs = *services_.preferences;
  ratingsFormula = info.text("ratingsFormula");
  updateRatingsText();
  prefs.setString("ratingFormula", ratingsFormula);
  if (info.has("thereIsNewVersion") && showNewVersion) showNewVersion();
  if (auto* global = GlobalData::Instance) global->numberOfWords = info.integer("numberOfWords");

  // Must come before the sessions text below, because it counts currentSessions anew.
  renderGames(info);

  menu_.playerName.setPlainText(info.text("playerName"));
  menu_.playerId = info.integer("playerId");
  const int level = info.integer("playerLevel");
  Avatar mainAvatar(menu_.mainAvatar);
  mainAvatar.setSprite(info.integer("playerAvatar"));
  mainAvatar.setLevel(std::to_string(level));
  // Levels start at 1; an answer without one (read as 0) announces nothing.
  if (prefs.getInt("playerLevel", 1) != level && level > 1) newLevelDialog->show(level);
  prefs.setString("playerName", info.text("playerName"));
  prefs.setInt("avatarIndex", info.integer("playerAvatar"));
  // Stored only after the comparison above, so a level is announced once: with 3 stored, an answer
  // with 4 opens the dialog and stores 4, and the next answer with 4 stays silent.
  prefs.setInt("playerLevel", level);
  prefs.save();

  if (info.has("ratings")) {
    // An answer need not carry ratings. When it does, they count as fresh again and their validity
    // period restarts.
    ratingsDataLoaded = 1;
    timeFromLastRatingsLoad = 0;
    ratingsInfo = info.member("ratings").json();
    // Starts from the age given by the server; Update then adds the time that passes here.
    ratingsLastUpdate = info.number("lastRatingsUpdate");
    if (ratingsLastUpdate != ratingsLastUpdate) ratingsLastUpdate = 0;  // a missing age would stay NaN
  }

  menu_.sessionsContainer.setActive(true);
  if (Language::instance) {
    sessionText.setText(Language::instance->getFormattedString(
        "games_panel_sessions_text", std::to_string(menu_.maxSessions), std::to_string(menu_.currentSessions)));
  }
  // Called after the lists and texts are filled, so the player does not see a half-written menu.
  menu_.hideLoading();

  // The stored version is the one the player last saw; the first run stores
  // it, so the notes can show after the next update.
  const std::string running = services_.device->appVersion();
  const std::string seen = prefs.getString("version", "0");
  if (seen != running) {
    if (seen != "0" && showReleaseNotes) showReleaseNotes();
    prefs.setString("version", running);
    prefs.save();
  }
  rematchDialog->showFrom(info);
  auto* global = GlobalData::Instance;
  // Test mode requests no ads. Missing global data counts as normal running.
  if (!(global && global->testMode) && requestAds) requestAds();
}

void MenuOnline::rematchAnswered(const net::Json& answer) { rematchDialog->answered(net::JsonReader(answer)); }

void MenuOnline::renderGames(const net::JsonReader& info) {
  menu_.renderLocalGame();
  sessionEntries.clear();
  historyEntries.clear();
  // Recounted from zero for each answer, or every refresh would add the same sessions again.
  menu_.currentSessions = 0;
  int unread = 0;
  // Other language codes enter the map on first use, starting at 0.
  std::map<std::string, int> counters{{"ua", 0}, {"ru", 0}};

  auto* global = GlobalData::Instance;
  const std::string current = global ? global->language : std::string();
  const menu::PlayerPanelData me{info.text("playerName"), info.integer("playerId"), info.integer("playerAvatar"),
                                 std::to_string(info.integer("playerLevel"))};
  menu::EntryActions actions;
  actions.continueGame = [this](int id) { continueGame(id); };
  actions.showPlayerStats = [this](int id) {
    if (showPlayerStats) showPlayerStats(id);
  };
  actions.closeHistory = [this] { historyDialog->close(); };

  const auto games = info.member("games");
  // The first walk takes the running games where it is this player's turn, the second the other
  // running games and the finished ones. With A finished, B waiting for the opponent and C for
  // this player, C is handled first, then A goes to the history and B to the sessions.
  for (int walk = 1; walk <= 2; ++walk) {
    for (std::size_t i = 0; i < games.size(); ++i) {
      const auto game = games.at(i);
      const bool finished = game.integer("ended_int") != 0;
      const bool myTurn = game.integer("youArePlayer") == game.integer("currentPlayer");
      if (finished) {
        // Without the walk test a finished game would be listed twice. Finished games never reach
        // the session count below.
        if (walk != 2 || !Language::instance) continue;
        auto item = menu::makeHistoryEntry(*services_.scenes, menu_.GamesHistoryList, game, me, *Language::instance,
                                           actions);
        if (item.unread) ++unread;
        historyEntries.push_back(std::move(item));
        continue;
      }
      // Sessions waiting for this player come first.
      if ((walk == 1) != myTurn) continue;
      const std::string language = game.text("language");
      // Counted before the language test, so the badge of another language can show that games are
      // waiting there.
      if (myTurn) ++counters[language];
      if (language == current && Language::instance) {
        auto entry = menu::makeSessionEntry(*services_.scenes, menu_.GamesList, game, me, *Language::instance, actions);
        menu_.gameEntries.push_back(entry.entry);
        sessionEntries.push_back(std::move(entry));
      }
      // Sessions in all languages count, though only those in the current one are listed: two in
      // "ua" and one in "ru" make 3.
      ++menu_.currentSessions;
    }
  }

  historyDialog->historyCounter.setActive(unread >= 1);
  if (unread >= 1) historyDialog->historyCounterText.setPlainText(std::to_string(unread));
  if (global) {
    for (const auto& code : global->languages) {
      // A language with no waiting game reads 0 from the map, which clears the number left by an
      // earlier answer. Codes without a button are skipped.
      auto button = menu_.languageButtons.find(code);
      if (button != menu_.languageButtons.end() && button->second) button->second->SetCounter(counters[code]);
    }
  }
  // Judged by what the list object really contains; the scroll list and the "no items" text are
  // swapped, so exactly one of them is active.
  const bool noHistory = menu_.GamesHistoryList.childCount() == 0;
  historyDialog->scrollList.setActive(!noHistory);
  historyDialog->noItemsInHistoryText.setActive(noHistory);
}
