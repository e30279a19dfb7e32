#pragma once
// The game server's request handler: reads the action of each request,
// checks the client credential and the caller's identity, and runs the one
// handler of that action. Every answer is one object naming its "action";
// a refusal carries "failed" and a "reason".
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "game/address_limits.h"
#include "game/deferred_polls.h"
#include "game/form.h"
#include "game/game_settings.h"
#include "game/grouped_writes.h"
#include "game/identity.h"
#include "game/word_data.h"
#include "game/wrong_code_limit.h"
#include "storage/storage.h"
#include "transport/log_sink.h"
#include "transport/message_handler.h"

namespace server::game {

using verdano::transport::Json;

// The reasons of a "failed" answer. "noPlayer" is reserved for a device that
// has no player yet: the client ignores it silently.
namespace reason {
inline constexpr const char* kNoPlayer = "noPlayer";
inline constexpr const char* kAuth = "badCredential";
inline constexpr const char* kUnknownAction = "unknownAction";
inline constexpr const char* kBadRequest = "badRequest";
inline constexpr const char* kNoGame = "noSuchGame";
inline constexpr const char* kNotYourGame = "notYourGame";
inline constexpr const char* kNotYourTurn = "notYourTurn";
inline constexpr const char* kGameClosed = "gameOver";
inline constexpr const char* kTooManySessions = "tooManySessions";
inline constexpr const char* kIllegalTurn = "illegalTurn";
inline constexpr const char* kUnknownWords = "unknownWords";
inline constexpr const char* kTurnTaken = "turnAlreadySaved";
inline constexpr const char* kBusy = "tryAgain";
inline constexpr const char* kTooManyNewPlayers = "tooManyNewPlayers";
inline constexpr const char* kTooManyMessages = "tooManyMessages";
inline constexpr const char* kChatMuted = "chatMuted";
inline constexpr const char* kNoMessage = "noMessage";
inline constexpr const char* kGameNotFinished = "gameNotFinished";
inline constexpr const char* kNoRematchOffer = "noRematchOffer";
}  // namespace reason

Json failed(const std::string& action, const std::string& why, const std::string& detail = {});

class GameService final : public verdano::transport::MessageHandler {
 public:
  // advanceClock: moves the server clock (tests only; empty when the clock
  // is the real one). More connections to the same database can be added
  // with addConnection: requests on different threads then use different ones.
  GameService(std::shared_ptr<storage::Storage> storage, std::shared_ptr<const WordData> words,
              std::shared_ptr<const storage::Clock> clock, GameSettings settings,
              std::function<void(std::int64_t)> advanceClock = {},
              std::shared_ptr<const IdentityVerifier> identities = nullptr);

  Json handle(const verdano::transport::Request& request) override;
  // Takes turn polls whose caller is known without the database: they wait
  // in a queue, not on a thread, and are answered in batches. Everything
  // else is left to handle().
  bool handleDeferred(const verdano::transport::Request& request, std::function<void(Json)> answer) override;
  // The same on a bare request object (tests, tools); peerAddress: the
  // client's network address, empty when there is none (no address limits).
  Json handleMessage(const Json& message, const std::string& peerAddress = {});

  // Scheduled work: ends games past their deadline and recomputes ratings
  // when due. Safe to call often and from several processes.
  void runScheduledJobs();

  const GameSettings& settings() const { return settings_; }
  // Where the scheduled jobs write what an operator should see (flags). Call before serving.
  void setLog(verdano::transport::LogSink log) { log_ = std::move(log); }
  // Call before serving.
  void addConnection(std::shared_ptr<storage::Storage> storage) { pool_.push_back(std::move(storage)); }
  // A connection for the queued polls alone, so that a save under way on a
  // worker's connection does not hold them up. Call before serving; without
  // one they share the workers' connections.
  void setPollConnection(std::shared_ptr<storage::Storage> storage) { pollDb_ = std::move(storage); }
  // A connection for the writing requests (saves, chat) alone: they queue
  // and are committed in groups on it (game/grouped_writes.h), so that no
  // handler thread waits on their commits. Call before serving; without one
  // they run on the handler threads, one commit each.
  // With checks, a second connection: a save of a turn is read and checked
  // on it, before its queue, and the writer only stores it.
  void setWriteConnection(std::shared_ptr<storage::Storage> storage, std::shared_ptr<storage::Storage> checks = nullptr);

 private:
  struct Caller {
    std::string deviceId;
    std::optional<storage::Player> player;
    std::string account;        // a sign-in account the token proved; empty when none
    std::string signInRefused;  // why the token proved nothing; empty when none was sent or it was good
    std::string address;        // the network peer; empty when none
  };
  void signIn(const Form& form, Caller& caller);
  using Handler = Json (GameService::*)(const Form&, Caller&);

  // player_actions.cpp
  Json loadInfo(const Form&, Caller&);
  Json setPlayerName(const Form&, Caller&);
  Json setPlayerAvatar(const Form&, Caller&);
  // game_actions.cpp
  Json loadGame(const Form&, Caller&);
  Json joinOrLoadGame(const Form&, Caller&);
  Json joinFriendsGame(const Form&, Caller&);
  Json checkForChangedTurn(const Form&, Caller&);
  static Json turnAnswer(storage::Id gameId, storage::Id me, const std::optional<storage::TurnState>& state);
  Json getTimeLine(const Form&, Caller&);
  Json readAllHistoryItems(const Form&, Caller&);
  // save_action.cpp
  Json saveGame(const Form&, Caller&);
  Json saveFirstTurn(const Form& form, const storage::Player& me);
  Json saveNextTurn(const Form& form, const storage::Player& me, storage::Id gameId);
  // A save of a turn up to its write: the answer (a refusal, a repeat), or the turn to store.
  std::variant<Json, storage::TurnSave> checkNextTurnSave(const Form& form, const storage::Player& me,
                                                          storage::Id gameId);
  // The writer's part of a known device's plain save of a turn, checked on
  // checkDb_; nothing for every other request (the writer runs it whole).
  std::optional<GroupedWrites::Job> prepareSave(const Json& message);
  std::optional<Json> answerBeforeCheck(const storage::Game& game, int seat, const std::string& contentKey);
  Json storeNewGame(storage::NewGame game);
  Json storeTurn(const storage::TurnSave& save);
  // chat_actions.cpp
  Json sendChatMessage(const Form&, Caller&);
  Json getChatMessages(const Form&, Caller&);
  Json readChatMessages(const Form&, Caller&);
  Json reportChatMessage(const Form&, Caller&);
  // rematch_actions.cpp
  Json offerRematch(const Form&, Caller&);
  Json acceptRematch(const Form&, Caller&);
  Json declineRematch(const Form&, Caller&);
  // A creating save with "rematchOf" ties its game to the offerer's pending offer.
  void attachRematch(const Form& form, const storage::Player& me, const storage::Game& created);
  // loadInfo's "rematchOffers" (to the player) and "rematchDeclines" (of his
  // offers, answered after declinesAfter).
  Json rematchLists(storage::Id me, std::int64_t declinesAfter);
  // word_actions.cpp
  Json checkWords(const Form&, Caller&);
  Json getBoardMeanings(const Form&, Caller&);
  Json sendProposal(const Form&, Caller&);
  // stats_actions.cpp
  Json getPlayerStats(const Form&, Caller&);
  Json ratingsObject(storage::Id me);
  // game_service.cpp
  Json advanceClock(const Form&, Caller&);
  // push_events.cpp: notices for the push delivery worker
  void registerPushId(const Form& form, const storage::Player& me);
  void notifyMove(const storage::Game& after, int moverSeat);
  void notifyJoined(const storage::Game& game, const std::string& joinerName);
  void notifyChat(const storage::Game& game, int senderSeat, storage::Id messageId);
  std::string nameOf(storage::Id player);
  void notifyLapsed(const storage::Game& before);
  void queueReminders();

  // The game of "gameId" when the caller sits in it; else the failed answer.
  struct SeatedGame {
    storage::Game game;
    int seat = 0;
  };
  std::optional<SeatedGame> seatedGame(const Form& form, const Caller& caller, bool withRecord, Json& refusal);
  Json fullGameAnswer(const std::string& action, const storage::Game& game, int seat);
  std::int64_t timeLeft(const storage::Game& game) const;
  storage::UnixTime now() const { return clock_->now(); }
  // The database connection of the calling thread.
  storage::Storage& db();
  std::optional<storage::Id> cachedPlayerId(const std::string& deviceId);
  void rememberPlayerId(const std::string& deviceId, storage::Id id);

  // Players who opened the menu since the last run of the scheduled jobs:
  // their last seen is written there, so that the menu's request needs no
  // write lock (a held writer would fail it).
  void noteSeen(storage::Id player);

  // scheduled_jobs.cpp
  void recordSeenPlayers();
  void endLapsedGames();
  void endLapsedGame(storage::Id id);
  void updateRatings();

  std::vector<std::shared_ptr<storage::Storage>> pool_;
  std::shared_ptr<storage::Storage> pollDb_;
  // Device → player id: the mapping never changes once made, so polls skip
  // the player lookup. Bounded; cleared when full.
  std::mutex devicesMutex_;
  std::unordered_map<std::string, storage::Id> devicePlayers_;
  std::mutex seenMutex_;
  std::unordered_set<storage::Id> seen_;
  // Polls that wait without a thread. Declared after the connections: its
  // drain thread reads through them, so it stops first.
  std::unique_ptr<DeferredPolls> deferredPolls_;
  // The writing requests' queue and its connection, stopped before the rest.
  std::shared_ptr<storage::Storage> writeDb_;
  std::shared_ptr<storage::Storage> checkDb_;
  std::unique_ptr<GroupedWrites> groupedWrites_;
  std::shared_ptr<const WordData> words_;
  std::shared_ptr<const storage::Clock> clock_;
  GameSettings settings_;
  std::function<void(std::int64_t)> advanceClock_;
  std::shared_ptr<const IdentityVerifier> identities_;
  WrongCodeLimiter wrongCodes_;  // invite-code guesses
  // What a client could repeat under ever new device identifiers.
  AddressLimiter newPlayersByAddress_;
  AddressLimiter wrongCodesByAddress_;
  verdano::transport::LogSink log_;
  std::string expectedAuth_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace server::game
