#pragma once
// The application-wide link to the game server: one Socket.IO client kept
// open, the connection verdict, one pipeline for every request (with at most
// one request kept back while offline), the request wait, the answers'
// dispatch, word checks, and the play-time counter of pause and resume.
#include <memory>
#include <optional>
#include <string>

#include "net/connection_settings.h"
#include "net/json_reader.h"
#include "net/reconnect_policy.h"
#include "net/request_form.h"
#include "net/response_receivers.h"
#include "platform/loop.h"
#include "platform/subscription.h"
#include "rules/progress_data.h"

namespace platform {
struct Services;
class SocketClient;
class BannerAd;
class InterstitialAd;
}  // namespace platform

class Connection {
 public:
  // With no endpoint in the settings, or no socket client on the platform,
  // there is nothing to reach: the verdict is "disconnected" at once.
  explicit Connection(platform::Services& services, net::ConnectionSettings settings = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  static Connection* instance;
  // False when another instance lived at creation: this one destroyed itself.
  bool alive() const { return alive_; }

  // Fields in declaration order.
  bool connected = false;
  bool connection_checked = false;
  bool wordCheckInProgress = false;
  int menuInfoLoadFirstTime = 1;
  std::unique_ptr<platform::BannerAd> banner;
  std::unique_ptr<platform::InterstitialAd> interstitial;
  std::string facebook_id;
  std::string oneSignalUserId;
  double timeBetweenInterstitials = 60;
  double lastInterstitialShown = 50;
  double lastPauseTime = 0;
  bool socketChecked = false;
  bool socketConnected = false;
  double socketTimeoutTimer = 10;
  std::unique_ptr<platform::SocketClient> socketManager;
  std::string wordsToCheck;
  bool socketRequestInProgress = false;
  double socketRequestTime = 0;
  double socketRequestTimeout = 10;
  std::optional<net::RequestForm> formDataToBeLoaded;

  // Where answers go; tests and controllers may replace the lookups.
  net::Receivers receivers;

  // The per-frame step.
  void Update(double dt);

  // Sign-in, push and ads (connection_ads.cpp).
  void initFB();
  // When the connection's scene starts: a failure is logged, nothing else.
  void registerForPush();
  void RequestBanner();
  void RequestInterstitial();
  bool showInterstitialIfAppropriate();
  void hideBanner();
  void showBanner();
  void destroyBanner();

  void OnSocketOpen();
  void OnSocketError(const std::string& payload);
  void OnSocketClose();
  void OnSocketResponse(const std::string& payload);

  void changeConnected(bool isConnected);
  void loadData(net::RequestForm form);
  void reloadMenuSceneInSeconds(int seconds);
  void reloadMenuScene();
  void closeSocket();
  // Pause and resume share this handler.
  void OnApplicationPause();

  // The requests, one per action.
  void loadInfo(int ratingsDataLoaded);
  void loadGame(int gameId);
  void tryJoinGame(const std::string& gameRulesType);
  void hostFriendsGame(const std::string& gameRulesType);
  void joinFriendsGame(const std::string& code);
  void checkForChangedTurn(int gameId);
  void setPlayerName(const std::string& name, bool newPlayer);
  void setPlayerAvatar(int index);
  void getTimeLine(int gameId);
  void getPlayerStats(int playerId);
  void readAllHistoryItems();
  void sendProposal(const std::string& proposal);
  void sendChatMessage(int gameId, int player, const std::string& message);
  void getChatMessages(int gameId, int iAmPlayer, int lastMessageId);
  void readChatMessages(int gameId, int iAmPlayer);
  // Reports the opponent's message and mutes his chat for this player in this game.
  void reportChatMessage(int gameId, int64_t messageId);
  void checkWords(const std::string& words);
  void checkWords();
  void getBoardMeanings(int gameId, const std::string& lastTurnWords);
  void saveProgress(const rules::ProgressData& progress);
  // connection_rematch.cpp: the rematch of a finished Internet game.
  void offerRematch(int finishedGameId);
  void acceptRematch(int finishedGameId);
  void declineRematch(int finishedGameId);
  // The finished game whose rematch the next first move creates (0: none):
  // set by the answer that opens the hosted game, sent as "rematchOf".
  int rematchOf = 0;

  // The entry for every answer; an empty action means "read it from the answer".
  void processResponse(std::string action, const std::string& text);

  // A "saveGame" was sent and no answer to it has come yet. It is sent again
  // after every reconnect until answered; the game screen reads this to keep
  // its back key working while it waits.
  bool saveAwaitingAnswer() const { return unansweredSave_.has_value(); }

  const net::ConnectionSettings& settings() const { return settings_; }

 private:
  void loadDataFromSocket(net::RequestForm form);
  void registerHandlers();
  void openSocketIfAllowed();
  void sendQueuedOnConnect();
  void log(const std::string& line) const;
  // The answers of the three rematch actions (connection_rematch.cpp).
  void rematchAnswered(const std::string& action, const net::JsonReader& answer, const net::Json& object,
                       net::MenuResponses* menu);
  // A refused save that no screen of its game is left to show (connection_notices.cpp).
  void saveRefusedAway(int gameId, const std::string& reason, const std::string& detail);
  // "setPlayerName" refused for the number of new players from this address.
  void newPlayerRefused(const net::JsonReader& answer);

  platform::Services& services_;
  net::ConnectionSettings settings_;
  std::optional<net::ReconnectPolicy> reconnect_;
  std::optional<net::RequestForm> unansweredSave_;
  // The opponent's name in the game of unansweredSave_ (empty: none yet),
  // for the menu's notice when the save is refused after the game was left.
  std::string unansweredSaveOpponent_;
  bool alive_ = false;
  platform::Invoker invoker_;
  platform::Subscription frame_;
  platform::Subscription pause_;
};
