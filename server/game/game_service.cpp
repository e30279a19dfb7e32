/*
 * Takes client requests, finds out who is asking and runs the handler registered for the action. A
 * request first goes to handleDeferred, which queues saves, some chat actions and polls, or
 * declines; what it declines is run in full by handleMessage. Handlers reach storage through db(),
 * which picks the connection by thread, so the same handler code serves both worker threads and
 * the group writer. The map from devices to player ids, filled by handleMessage, is what lets
 * later polls and saves take the short paths.
 */
#include "game/game_service.h"

#include <atomic>
#include <functional>

#include "game/credentials.h"

namespace server::game {

// The "failed" member is also what handleMessage looks for before it adds the linked account to an
// answer.
Json failed(const std::string& action, const std::string& why, const std::string& detail) {
  Json out = Json::object();
  out["action"] = action;
  out["failed"] = true;
  out["reason"] = why;
  if (!detail.empty()) out["detail"] = detail;
  return out;
}

// The two limiters are built from settings_, so the class must declare settings_ before them:
// members are initialised in order of declaration, not in the order of this list.
GameService::GameService(std::shared_ptr<storage::Storage> storage, std::shared_ptr<const WordData> words,
                         std::shared_ptr<const storage::Clock> clock, GameSettings settings,
                         std::function<void(std::int64_t)> advanceClock,
                         std::shared_ptr<const IdentityVerifier> identities)
    : words_(std::move(words)),
      clock_(std::move(clock)),
      settings_(std::move(settings)),
      advanceClock_(std::move(advanceClock)),
      identities_(std::move(identities)),
      newPlayersByAddress_(settings_.newPlayersPerAddress, 3600),
      wrongCodesByAddress_(settings_.wrongCodesPerAddress, 600) {
  pool_.push_back(std::move(storage));
  // One of the two being set is enough to demand credentials. With both empty expectedAuth_ stays
  // empty, and the checks of "auth" are skipped.
  if (!settings_.clientId.empty() || !settings_.clientSecret.empty()) {
    expectedAuth_ = basicCredential(settings_.clientId, settings_.clientSecret);
  }
  handlers_ = {
      {"loadInfo", &GameService::loadInfo},
      {"loadGame", &GameService::loadGame},
      {"joinOrLoadGame", &GameService::joinOrLoadGame},
      {"joinFriendsGame", &GameService::joinFriendsGame},
      {"checkForChangedTurn", &GameService::checkForChangedTurn},
      {"setPlayerName", &GameService::setPlayerName},
      {"setPlayerAvatar", &GameService::setPlayerAvatar},
      {"getTimeLine", &GameService::getTimeLine},
      {"getPlayerStats", &GameService::getPlayerStats},
      {"readAllHistoryItems", &GameService::readAllHistoryItems},
      {"sendProposal", &GameService::sendProposal},
      {"sendChatMessage", &GameService::sendChatMessage},
      {"getChatMessages", &GameService::getChatMessages},
      {"readChatMessages", &GameService::readChatMessages},
      {"reportChatMessage", &GameService::reportChatMessage},
      {"checkWords", &GameService::checkWords},
      {"getBoardMeanings", &GameService::getBoardMeanings},
      {"saveGame", &GameService::saveGame},
      {"offerRematch", &GameService::offerRematch},
      {"acceptRematch", &GameService::acceptRematch},
      {"declineRematch", &GameService::declineRematch},
  };
  // Unless both the setting and the callback are there, the action is never registered and is
  // answered as unknown.
  if (settings_.clockControl && advanceClock_) handlers_["testAdvanceClock"] = &GameService::advanceClock;
  // Queued polls spare a thread hand-off each way per poll, and on
  // PostgreSQL a round trip each.
  deferredPolls_ = std::make_unique<DeferredPolls>(
      [this](const std::vector<storage::Id>& ids) { return (pollDb_ ? *pollDb_ : db()).games().turnStates(ids); });
}

Json GameService::handle(const verdano::transport::Request& request) {
  return handleMessage(request.message, request.peerAddress);
}

namespace {

// The group writer's connection, for the handlers it runs (see db()).
thread_local storage::Storage* groupConnection = nullptr;

bool writesInGroups(const std::string& action) {
  return action == "saveGame" || action == "sendChatMessage" || action == "readChatMessages";
}

}  // namespace

// Until this has run, groupedWrites_ is null and handleDeferred declines saves and chat writes,
// which then run as ordinary requests. Without a checks connection no prepare step is handed over,
// so prepareSave is not used.
void GameService::setWriteConnection(std::shared_ptr<storage::Storage> storage, std::shared_ptr<storage::Storage> checks) {
  writeDb_ = std::move(storage);
  checkDb_ = std::move(checks);
  GroupedWrites::Prepare prepare;
  if (checkDb_) prepare = [this](const Json& message, const std::string&) { return prepareSave(message); };
  groupedWrites_ = std::make_unique<GroupedWrites>(
      writeDb_,
      [this](const Json& message, const std::string& peerAddress) {
        groupConnection = writeDb_.get();
        // Clears the pointer on a throw as well. Left set, it would send this thread's later db()
        // calls to the writer's connection.
        struct Reset {
          ~Reset() { groupConnection = nullptr; }
        } reset;
        return handleMessage(message, peerAddress);
      },
      [](const Json& message) { return failed(message.is_object() ? Form(message).action() : "", reason::kBusy); }, 64,
      std::move(prepare));
}

// There are three outcomes: nullopt leaves the whole message to the writer, a job may just hand
// back a refusal already decided here, or a job stores a turn already checked. The costly checking
// is thus done ahead, on its own connection, and only the storing is left for the writer.
std::optional<GroupedWrites::Job> GameService::prepareSave(const Json& message) {
  // Only what handleMessage would pass straight to saveNextTurn: the rest
  // (a first turn, a sign-in, an unknown device) is run whole by the writer.
  const Form form(message);
  if (form.action() != "saveGame") return std::nullopt;
  if (!expectedAuth_.empty() && !sameSecret(form.text("auth"), expectedAuth_)) return std::nullopt;
  // Signing in can replace the device's player by the account's, so the cached id cannot be relied
  // on here.
  if (identities_ && !form.text("accessToken").empty()) return std::nullopt;
  const auto me = cachedPlayerId(form.text("deviceUniqueIdentifier"));
  // A save names its game "game_id", whereas polls and seatedGame read "gameId".
  const auto gameId = form.integer("game_id");
  if (!me || !gameId || *gameId <= 0) return std::nullopt;
  // Only the id is filled in; checkNextTurnSave must not count on the player's other fields.
  storage::Player player;
  player.id = *me;
  groupConnection = checkDb_.get();
  struct Reset {
    ~Reset() { groupConnection = nullptr; }
  } reset;
  // A storage failure during the checks becomes a busy answer, so it too ends up as a finished
  // job. Other exceptions pass through to the caller.
  auto checked = [&]() -> std::variant<Json, storage::TurnSave> {
    try {
      return checkNextTurnSave(form, player, *gameId);
    } catch (const storage::StorageError&) {
      return failed("saveGame", reason::kBusy);
    }
  }();
  if (auto* answer = std::get_if<Json>(&checked)) return [answer = std::move(*answer)] { return answer; };
  // Stored as saveNextTurn stores it: the turn number is the lock, so a
  // turn saved meanwhile makes this one stale, never both applied.
  return [this, save = std::get<storage::TurnSave>(std::move(checked))]() -> Json {
    // The job runs after prepareSave has returned and its Reset has cleared the pointer, so it
    // must choose its own connection, this time the writer's.
    groupConnection = writeDb_.get();
    struct Reset {
      ~Reset() { groupConnection = nullptr; }
    } reset;
    try {
      return storeTurn(save);
    } catch (const storage::StorageError&) {
      return failed("saveGame", reason::kBusy);
    }
  };
}

// True means the request was taken over and the answer callback moved away. False means nothing
// was queued and the callback is untouched, so the caller must still run the request through
// handle.
bool GameService::handleDeferred(const verdano::transport::Request& request, std::function<void(Json)> answer) {
  const Json& message = request.message;
  if (!message.is_object()) return false;
  const Form form(message);
  const std::string* action = form.textRef("action");
  if (!action) return false;
  if (groupedWrites_ && writesInGroups(*action)) {
    if (*action == "saveGame") {
      groupedWrites_->addPrepared(message, request.peerAddress, std::move(answer));
    } else {
      groupedWrites_->add(message, request.peerAddress, std::move(answer));
    }
    return true;
  }
  if (!deferredPolls_ || *action != "checkForChangedTurn") return false;
  // Only what handleMessage would decide without the database; refusals and
  // first polls of a device take the ordinary path.
  if (!expectedAuth_.empty() && !sameSecret(form.text("auth"), expectedAuth_)) return false;
  // With a token the caller may turn out to be another player than the one cached for the device,
  // which only signIn can tell.
  if (identities_ && !form.text("facebookId").empty() && !form.text("accessToken").empty()) return false;
  const std::string* deviceId = form.textRef("deviceUniqueIdentifier");
  if (!deviceId || deviceId->empty()) return false;
  const auto me = cachedPlayerId(*deviceId);
  if (!me) return false;
  const auto gameId = form.integer("gameId");
  if (!gameId || *gameId <= 0) return false;
  // The callback may run after this call has ended, so it captures the ids by value and nothing of
  // the form, which only refers to the message.
  deferredPolls_->add(*gameId, [answer = std::move(answer), gameId = *gameId, me = *me](
                                   std::optional<storage::TurnState> state, std::exception_ptr error) {
    if (!error) {
      // Whether the game exists and the player sits in it is decided only now, from the state that
      // was fetched; turnAnswer makes those refusals.
      answer(turnAnswer(gameId, me, state));
      return;
    }
    try {
      std::rethrow_exception(error);
    } catch (const storage::StorageError&) {
      answer(failed("checkForChangedTurn", reason::kBusy));
    } catch (...) {
      answer(Json());  // the transport's "internal error", as for a handler that throws
    }
  });
  return true;
}

// The checks run from cheap to dear: shape, known action and credentials need no database, and
// only then is the player looked up. The try block also covers the handler, so a storage failure
// anywhere in it is answered as busy.
Json GameService::handleMessage(const Json& message, const std::string& peerAddress) {
  if (!message.is_object()) return failed("", reason::kBadRequest, "the request is not an object");
  const Form form(message);
  const std::string action = form.action();
  const auto it = handlers_.find(action);
  if (it == handlers_.end()) return failed(action, reason::kUnknownAction);
  if (!expectedAuth_.empty() && !sameSecret(form.text("auth"), expectedAuth_)) {
    return failed(action, reason::kAuth);
  }
  Caller caller;
  caller.deviceId = form.text("deviceUniqueIdentifier");
  caller.address = peerAddress;
  try {
    // Most actions need only the player's id; the menu's need the whole row.
    const bool wholePlayer = action == "loadInfo" || action == "joinOrLoadGame" || action == "offerRematch" ||
                             action == "acceptRematch";
    const auto cached = wholePlayer || caller.deviceId.empty() ? std::nullopt : cachedPlayerId(caller.deviceId);
    if (cached) {
      caller.player = storage::Player{};
      caller.player->id = *cached;
    } else if (!caller.deviceId.empty()) {
      caller.player = db().players().playerByDevice(caller.deviceId);
      // Without this entry prepareSave and handleDeferred would keep declining the device's
      // requests.
      if (caller.player) rememberPlayerId(caller.deviceId, caller.player->id);
    }
    // Must come after the device lookup, since it may link an account to that player or replace
    // him, and before the test below, since an account can supply a player to a device that has
    // none.
    signIn(form, caller);
    const bool playerFree = action == "loadInfo" || action == "setPlayerName" || action == "checkWords" ||
                            action == "testAdvanceClock";
    // This lets the handlers not listed above, and seatedGame, use caller.player without testing
    // it. A handler added to the list must cope with an empty one.
    if (!caller.player && !playerFree) return failed(action, reason::kNoPlayer);
    Json answer = (this->*(it->second))(form, caller);
    // The client keeps the account the server linked.
    if (!caller.account.empty() && answer.is_object() && !answer.contains("failed"))
      answer["facebookId"] = caller.account;
    if (!caller.signInRefused.empty() && answer.is_object()) answer["signInRefused"] = caller.signInRefused;
    return answer;
  } catch (const storage::StorageError&) {
    return failed(action, reason::kBusy);
  }
}

// The group connection comes first, so a handler run by the writer stays on it whatever the pool
// holds. Otherwise a thread's slot wraps round the pool: with 4 connections, slot 5 uses
// connection 1.
storage::Storage& GameService::db() {
  if (groupConnection) return *groupConnection;
  if (pool_.size() == 1) return *pool_.front();
  // Each thread keeps the slot it first drew: with as many connections as
  // worker threads no two workers share one (a hash of the thread id could).
  static std::atomic<std::size_t> nextSlot{0};
  thread_local const std::size_t slot = nextSlot++;
  return *pool_[slot % pool_.size()];
}

std::optional<storage::Id> GameService::cachedPlayerId(const std::string& deviceId) {
  std::lock_guard lock(devicesMutex_);
  const auto it = devicePlayers_.find(deviceId);
  if (it == devicePlayers_.end()) return std::nullopt;
  // The id is copied out under the lock, so a clear by another thread cannot touch what the caller
  // holds.
  return it->second;
}

void GameService::rememberPlayerId(const std::string& deviceId, storage::Id id) {
  constexpr std::size_t kMaxDevices = 200000;
  std::lock_guard lock(devicesMutex_);
  // A full map is dropped whole instead of entry by entry. That costs each device one more lookup
  // by handleMessage, nothing else, as the map only repeats what the database knows.
  if (devicePlayers_.size() >= kMaxDevices) devicePlayers_.clear();
  devicePlayers_[deviceId] = id;
}

void GameService::noteSeen(storage::Id player) {
  constexpr std::size_t kMaxSeen = 200000;  // more wait for their next menu
  std::lock_guard lock(seenMutex_);
  if (seen_.size() < kMaxSeen) seen_.insert(player);
}

// caller.account is set only when the account is linked to the caller's player in the end, and
// handleMessage then reports it. A refused token sets signInRefused instead and leaves the player
// as he was.
void GameService::signIn(const Form& form, Caller& caller) {
  const std::string token = form.text("accessToken");
  if (!identities_ || token.empty()) return;
  const auto verdict = identities_->verify(form.text("facebookId"), token);
  if (!verdict.identity) {
    // The device goes on as its own player; the client hears why and signs out.
    caller.signInRefused = verdict.reason;
    if (log_) log_(verdano::transport::LogLevel::Info, "sign-in refused: " + verdict.reason);
    return;
  }
  const auto& identity = verdict.identity;
  const std::string& account = verdict.account;
  // An existing link wins over the device's own player; a new link is tried only when the account
  // has no player yet.
  if (auto linked = db().players().playerByIdentity(*identity)) {
    // The account's player, on whichever device signs in.
    caller.player = std::move(linked);
  } else if (caller.player) {
    // When the link is not made, the request goes on as the device's player, with no account
    // reported.
    if (db().players().linkIdentity(caller.player->id, *identity) != storage::LinkStatus::Linked) return;
  } else {
    return;  // linked once the device has a player
  }
  caller.account = account;
}

Json GameService::advanceClock(const Form& form, Caller&) {
  const auto seconds = form.integer("seconds");
  if (!seconds || *seconds < 0) return failed("testAdvanceClock", reason::kBadRequest);
  advanceClock_(*seconds);
  // Runs after the clock has moved, so that what fell due in the skipped time is handled before
  // the answer is sent.
  runScheduledJobs();
  Json out = Json::object();
  out["action"] = "testAdvanceClock";
  out["now"] = now();
  return out;
}

// Gives 0 for a closed game, for one without a deadline and for a deadline already past: with
// deadline 1000, time 940 gives 60 and time 1010 gives 0.
std::int64_t GameService::timeLeft(const storage::Game& game) const {
  if (!game.isOpen() || game.deadline == 0) return 0;
  const auto left = game.deadline - now();
  return left > 0 ? left : 0;
}

// Either returns the game with the caller's seat or fills in refusal, which the handler sends as
// it stands; on success refusal is left alone. The caller must have a player. withRecord chooses
// the full game over its summary, for handlers that need the record.
std::optional<GameService::SeatedGame> GameService::seatedGame(const Form& form, const Caller& caller, bool withRecord,
                                                               Json& refusal) {
  const std::string action = form.action();
  const auto id = form.integer("gameId");
  if (!id || *id <= 0) {
    refusal = failed(action, reason::kBadRequest, "gameId");
    return std::nullopt;
  }
  auto game = withRecord ? db().games().game(*id) : db().games().gameSummary(*id);
  if (!game) {
    refusal = failed(action, reason::kNoGame);
    return std::nullopt;
  }
  const int seat = game->seatOf(caller.player->id);
  if (seat == 0) {
    refusal = failed(action, reason::kNotYourGame);
    return std::nullopt;
  }
  return SeatedGame{std::move(*game), seat};
}

}  // namespace server::game
