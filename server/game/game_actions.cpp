// Opening, joining, loading and following a game.
#include "game/game_answers.h"
#include "game/game_service.h"
#include "game/record_json.h"
#include "game/text_checks.h"

namespace server::game {

namespace {

bool isVariant(const std::string& t) { return t == "fewWords" || t == "oneLine"; }

}  // namespace

Json GameService::fullGameAnswer(const std::string& action, const storage::Game& game, int seat) {
  const auto record = recordFromJson(game.record).value_or(rules::ProgressData{});
  std::optional<storage::Player> p1, p2;
  for (auto& p : db().players().players({game.player1, game.player2})) {
    if (p.id == game.player1) p1 = p;
    if (p.id == game.player2) p2 = p;
  }
  return wholeGame(action, game, record, seat, viewOf(p1), viewOf(p2), timeLeft(game));
}

Json GameService::loadGame(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, true, refusal);
  if (!seated) return refusal;
  return fullGameAnswer("loadGame", seated->game, seated->seat);
}

Json GameService::joinOrLoadGame(const Form& form, Caller& caller) {
  const std::string action = "joinOrLoadGame";
  const std::string rulesType = form.text("gameRulesType");
  const std::string language = form.text("language");
  if (!isVariant(rulesType)) return failed(action, reason::kBadRequest, "gameRulesType");
  if (!isKnownLanguage(language)) return failed(action, reason::kBadRequest, "language");
  const storage::Player& me = *caller.player;
  // A quick refusal before the device plays a first turn; the join and the
  // creating save count again inside their transactions.
  if (db().games().openGamesOf(me.id) >= settings_.maxSessions) return failed(action, reason::kTooManySessions);
  const bool host = form.flag("hostFriendsGame");
  if (!host) {
    const auto joined = db().games().joinRandomGame(me.id, language, rulesType, now() + settings_.turnSeconds,
                                                    settings_.maxSessions);
    if (joined.status == storage::JoinStatus::TooManyGames) return failed(action, reason::kTooManySessions);
    if (joined.status == storage::JoinStatus::Joined) {
      const auto game = db().games().game(joined.game.id);
      notifyJoined(game ? *game : joined.game, me.name);
      Json a = fullGameAnswer(action, game ? *game : joined.game, 2);
      a["joined"] = "yes";
      return a;
    }
  }
  // No game exists until the first save: the device plays the first turn.
  Json a = Json::object();
  a["action"] = action;
  a["joined"] = "no";
  a["player1_name"] = me.name;
  a["player2_name"] = "";
  a["player1_avatarId"] = me.avatar;
  a["player2_avatarId"] = 0;
  a["host_friend_game"] = host ? "true" : "false";
  a["gameRulesType"] = rulesType;
  a["language"] = language;
  return a;
}

Json GameService::joinFriendsGame(const Form& form, Caller& caller) {
  const std::string action = "joinFriendsGame";
  const std::string language = form.text("language");
  const auto code = parseDecimal(trimmed(form.text("code")));
  const storage::Player& me = *caller.player;
  // Counted as wrong before the code is looked at, so that parallel guesses
  // cannot pass the limits together: per address (whatever the device),
  // per player and per device.
  const storage::UnixTime at = now();
  if (const auto wait = wrongCodesByAddress_.take(caller.address, at); wait > 0) return wrongCodeRefusal(wait);
  const auto attempt = wrongCodes_.begin(db(), me.id, caller.deviceId, at);
  const auto forgive = [&] {
    wrongCodesByAddress_.giveBack(caller.address, at);
    wrongCodes_.forgive(db(), attempt);
  };
  if (attempt.refusal) {
    wrongCodesByAddress_.giveBack(caller.address, at);
    return *attempt.refusal;
  }
  if (db().games().openGamesOf(me.id) >= settings_.maxSessions) {
    forgive();
    return failed(action, reason::kTooManySessions);
  }
  if (code && *code > 0 && isKnownLanguage(language)) {
    const auto outcome = db().games().joinByInviteCode(me.id, *code, language, now() + settings_.turnSeconds,
                                                       settings_.maxSessions);
    if (outcome.status == storage::JoinStatus::TooManyGames) {
      forgive();
      return failed(action, reason::kTooManySessions);
    }
    if (outcome.status == storage::JoinStatus::Joined) {
      forgive();
      const auto game = db().games().game(outcome.game.id);
      notifyJoined(game ? *game : outcome.game, me.name);
      return fullGameAnswer(action, game ? *game : outcome.game, 2);
    }
  }
  Json a = Json::object();
  a["action"] = action;
  a["wrongCode"] = true;
  return a;
}

// Every poll asks the database (a narrow query by primary key): a turn
// another process saved is seen at the very next poll. Most
// polls take handleDeferred's path, which shares one query among many.
Json GameService::checkForChangedTurn(const Form& form, Caller& caller) {
  const auto id = form.integer("gameId");
  if (!id || *id <= 0) return failed("checkForChangedTurn", reason::kBadRequest, "gameId");
  return turnAnswer(*id, caller.player->id, db().games().turnState(*id));
}

Json GameService::turnAnswer(storage::Id gameId, storage::Id me, const std::optional<storage::TurnState>& state) {
  if (!state) return failed("checkForChangedTurn", reason::kNoGame);
  if (state->player1 != me && state->player2 != me) return failed("checkForChangedTurn", reason::kNotYourGame);
  Json a = Json::object();
  a.get_ref<Json::object_t&>().reserve(5);  // the members below, without regrowing
  a["action"] = "checkForChangedTurn";
  a["game_id"] = gameId;
  a["currentTurn"] = state->currentTurn;
  a["currentPlayer"] = state->currentPlayer;
  // The host waits on "???" until someone joins; this tells him to reload.
  a["seatTaken"] = state->player2 != 0;
  return a;
}

Json GameService::getTimeLine(const Form& form, Caller& caller) {
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  Json logs = Json::array();
  for (const auto& t : db().games().turnsOf(seated->game.id)) {
    Json item = Json::object();
    item["side"] = t.seat;
    item["action"] = t.words;
    item["points"] = t.points;
    item["time_u"] = t.created;
    logs.push_back(std::move(item));
  }
  Json a = Json::object();
  a["action"] = "getTimeLine";
  a["game_id"] = seated->game.id;
  a["logs"] = std::move(logs);
  return a;
}

Json GameService::readAllHistoryItems(const Form&, Caller& caller) {
  Json a = Json::object();
  a["action"] = "readAllHistoryItems";
  a["marked"] = db().games().markHistoryRead(caller.player->id);
  return a;
}

}  // namespace server::game
