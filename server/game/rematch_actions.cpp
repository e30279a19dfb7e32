// Rematches: after a finished Internet game one of its players offers the
// other a new friend game ("offerRematch"); the offerer's first save of
// that game ("saveGame" with "rematchOf") ties it to the offer, and the
// addressee's menu lists it until he accepts ("acceptRematch": he joins)
// or declines it ("declineRematch": the offerer's menu says so).
#include "game/game_service.h"
#include "game/push_notices.h"

namespace server::game {

namespace {

constexpr int kListedOffers = 5;
// How far back the offerer's menu looks for declined offers (the client
// shows each once).
constexpr storage::UnixTime kDeclinesShownSeconds = 7 * 24 * 3600;

Json rematchAnswer(const std::string& action, storage::Id finishedGame, const char* result) {
  Json a = Json::object();
  a["action"] = action;
  a["gameId"] = finishedGame;
  a["result"] = result;
  return a;
}

const char* offerResult(storage::OfferStatus s) {
  switch (s) {
    case storage::OfferStatus::Theirs: return "offeredToYou";
    case storage::OfferStatus::Accepted: return "alreadyRematched";
    case storage::OfferStatus::Declined: return "declined";
    default: return "offered";
  }
}

}  // namespace

Json GameService::offerRematch(const Form& form, Caller& caller) {
  const std::string action = "offerRematch";
  Json refusal;
  const auto seated = seatedGame(form, caller, false, refusal);
  if (!seated) return refusal;
  const storage::Game& finished = seated->game;
  // Only a game played to its end has two players to meet again.
  if (finished.state != storage::GameState::Finished || finished.player2 == 0) {
    return failed(action, reason::kGameNotFinished);
  }
  const storage::Player& me = *caller.player;
  const storage::Id other = finished.playerAt(3 - seated->seat);
  const auto outcome = db().rematches().offer(finished.id, me.id, other, finished.language, finished.rulesType, now(),
                                              now() + settings_.turnSeconds);
  const storage::RematchOffer& offer = outcome.offer;
  Json a = rematchAnswer(action, finished.id, offerResult(outcome.status));
  a["rematchGameId"] = offer.gameId;
  a["language"] = offer.language;
  a["gameRulesType"] = offer.rulesType;
  const auto opponent = db().players().player(other);
  a["opponentName"] = opponent ? opponent->name : "";
  const bool mine = outcome.status == storage::OfferStatus::Made || outcome.status == storage::OfferStatus::Repeated;
  if (mine && offer.gameId == 0) {
    // The offerer hosts the friend game as "joinOrLoadGame" would: no game
    // exists until his first save, which names this game in "rematchOf".
    if (db().games().openGamesOf(me.id) >= settings_.maxSessions) return failed(action, reason::kTooManySessions);
    a["player1_name"] = me.name;
    a["player2_name"] = "";
    a["player1_avatarId"] = me.avatar;
    a["player2_avatarId"] = 0;
    a["host_friend_game"] = "true";
  }
  return a;
}

Json GameService::acceptRematch(const Form& form, Caller& caller) {
  const std::string action = "acceptRematch";
  const auto id = form.integer("gameId");
  if (!id || *id <= 0) return failed(action, reason::kBadRequest, "gameId");
  const storage::Player& me = *caller.player;
  const auto offer = db().rematches().offerOf(*id);
  if (!offer || offer->addressee != me.id) return failed(action, reason::kNoRematchOffer);
  if (offer->state == storage::RematchState::Declined) return rematchAnswer(action, *id, "declined");
  if (offer->state == storage::RematchState::Accepted) {
    // The same accept again (its answer was lost): the game he joined.
    const auto game = db().games().game(offer->gameId);
    if (game && game->player2 == me.id) return fullGameAnswer(action, *game, 2);
    return rematchAnswer(action, *id, "gone");
  }
  const auto game = offer->gameId > 0 && !offer->expiredAt(now()) ? db().games().game(offer->gameId) : std::nullopt;
  if (!game || game->inviteCode == 0) return rematchAnswer(action, *id, "gone");
  const auto joined = db().games().joinByInviteCode(me.id, game->inviteCode, offer->language,
                                                    now() + settings_.turnSeconds, settings_.maxSessions);
  if (joined.status == storage::JoinStatus::TooManyGames) return failed(action, reason::kTooManySessions);
  // Someone else came in with the code first, or the wait lapsed.
  if (joined.status != storage::JoinStatus::Joined) return rematchAnswer(action, *id, "gone");
  db().rematches().answer(*id, me.id, storage::RematchState::Accepted, now());
  const auto started = db().games().game(joined.game.id);
  notifyJoined(started ? *started : joined.game, me.name);
  return fullGameAnswer(action, started ? *started : joined.game, 2);
}

Json GameService::declineRematch(const Form& form, Caller& caller) {
  const std::string action = "declineRematch";
  const auto id = form.integer("gameId");
  if (!id || *id <= 0) return failed(action, reason::kBadRequest, "gameId");
  const storage::Player& me = *caller.player;
  auto& store = db().rematches();
  const auto offer = store.offerOf(*id);
  if (!offer || offer->addressee != me.id) return failed(action, reason::kNoRematchOffer);
  if (offer->state == storage::RematchState::Accepted) return rematchAnswer(action, *id, "alreadyRematched");
  if (offer->state == storage::RematchState::Declined) return rematchAnswer(action, *id, "declined");
  const auto answered = store.answer(*id, me.id, storage::RematchState::Declined, now());
  return rematchAnswer(action, *id, answered ? "declined" : "gone");
}

void GameService::attachRematch(const Form& form, const storage::Player& me, const storage::Game& created) {
  const auto finished = form.integer("rematchOf");
  if (!finished || *finished <= 0 || !created.hostFriend) return;
  // A save that names another game than the offerer's pending offer ties nothing.
  if (!db().rematches().attachGame(*finished, me.id, created.id, created.language, created.rulesType, created.deadline)) {
    if (log_) {
      log_(verdano::transport::LogLevel::Info,
           "a rematch save of game " + std::to_string(*finished) + " found no pending offer");
    }
    return;
  }
  // The invitation is in the addressee's next menu; a push notice tells him
  // now (once: a repeated save queues nothing new).
  const auto offer = db().rematches().offerOf(*finished);
  if (!offer) return;
  push::Event e;
  e.kind = "rematch";
  e.addressee = offer->addressee;
  // No game to open: he is not seated in it yet. A tap opens the menu,
  // where the invitation is.
  e.gameId = 0;
  e.ref = *finished;
  e.language = created.language;
  e.otherName = nameOf(me.id);  // a save's caller comes by id alone
  e.now = now();
  e.expires = created.deadline;
  push::queue(db(), e, log_);
}

Json GameService::rematchLists(storage::Id me, std::int64_t declinesAfter) {
  Json lists = Json::object();
  Json offers = Json::array();
  for (const auto& inv : db().rematches().invitationsFor(me, now(), kListedOffers)) {
    Json o = Json::object();
    o["gameId"] = inv.offer.finishedGame;
    o["rematchGameId"] = inv.offer.gameId;
    o["playerId"] = inv.offer.offerer;
    o["playerName"] = inv.offererName;
    o["playerAvatar"] = inv.offererAvatar;
    o["language"] = inv.offer.language;
    o["gameRulesType"] = inv.offer.rulesType;
    o["timeout"] = std::max<std::int64_t>(0, inv.offer.expires - now());
    offers.push_back(std::move(o));
  }
  Json declines = Json::array();
  const storage::UnixTime since = std::max<std::int64_t>(declinesAfter, now() - kDeclinesShownSeconds);
  for (const auto& d : db().rematches().declinedOffersOf(me, since, kListedOffers)) {
    Json o = Json::object();
    o["gameId"] = d.offer.finishedGame;
    o["playerName"] = d.offererName;
    o["answered"] = d.offer.answered;
    declines.push_back(std::move(o));
  }
  lists["rematchOffers"] = std::move(offers);
  lists["rematchDeclines"] = std::move(declines);
  return lists;
}

}  // namespace server::game
