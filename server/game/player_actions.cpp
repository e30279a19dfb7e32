// The player's own actions: the menu's information, nickname and avatar.
#include <set>

#include "game/game_answers.h"
#include "game/game_service.h"
#include "game/levels.h"
#include "game/nicknames.h"
#include "game/rating_rules.h"
#include "game/text_checks.h"

namespace server::game {

namespace {

constexpr int kDefaultAvatar = 6;  // the avatar the menu shows before any choice

// Dotted versions compare number by number ("1.10" > "1.9"); a missing part
// counts as 0; a part that is not a number compares as text.
bool olderVersion(const std::string& a, const std::string& b) {
  // Walks both versions part by part; the first difference decides. For "1.9" and "1.10" the first
  // parts are equal, then 9 < 10 gives true. "1" and "1.0" come out equal, so neither is older.
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const auto ea = a.find('.', i), eb = b.find('.', j);
    // Without a further dot ea is npos; ea - i is then still at least the length left, and substr
    // stops at the end of the text.
    const std::string pa = i < a.size() ? a.substr(i, ea - i) : "0";
    const std::string pb = j < b.size() ? b.substr(j, eb - j) : "0";
    const auto na = parseDecimal(pa), nb = parseDecimal(pb);
    if (na && nb) {
      if (*na != *nb) return *na < *nb;
    } else if (pa != pb) {
      return pa < pb;
    }
    // Past the last part the index rests at size(), which makes later rounds read "0" and lets the
    // loop end.
    i = ea == std::string::npos ? a.size() : ea + 1;
    j = eb == std::string::npos ? b.size() : eb + 1;
  }
  return false;
}

}  // namespace

// Builds the menu in two stages: what anyone may see, then what belongs to a known player. A
// caller without a player gets the first stage and "new_user", and nothing is written for him.
Json GameService::loadInfo(const Form& form, Caller& caller) {
  Json a = Json::object();
  a["action"] = "loadInfo";
  const std::string language = form.text("language");
  a["ratingsFormula"] = std::string(kRatingsFormula);
  a["numberOfWords"] = words_->numberOfWords(language);
  a["maxSessions"] = settings_.maxSessions;
  const std::string version = form.text("version");
  // No notice is given when the server has no latest version configured or the client did not send
  // its own.
  if (!settings_.latestVersion.empty() && !version.empty() && olderVersion(version, settings_.latestVersion)) {
    a["thereIsNewVersion"] = settings_.latestVersion;
  }
  if (!caller.player) {
    a["result"] = "new_user";
    return a;
  }
  const storage::Player& me = *caller.player;
  noteSeen(me.id);
  registerPushId(form, me);
  a["playerName"] = me.name;
  a["playerId"] = me.id;
  a["playerAvatar"] = me.avatar;
  a["playerLevel"] = levelFor(me.points);

  // Two passes over the games: the first collects the opponents' ids so that one query can read
  // them all, the second builds the entries.
  const auto games = db().games().gamesOfPlayer(me.id, settings_.finishedListLimit);
  std::set<storage::Id> ids;
  for (const auto& g : games) {
    // Seats are 1 and 2, so 3 - seat is the other one; id 0 there means that nobody has joined
    // yet.
    const auto other = g.playerAt(3 - g.seatOf(me.id));
    if (other != 0) ids.insert(other);
  }
  std::map<storage::Id, storage::Player> opponents;
  for (auto& p : db().players().players({ids.begin(), ids.end()})) opponents[p.id] = p;
  Json list = Json::array();
  for (const auto& g : games) {
    const int seat = g.seatOf(me.id);
    // A seat still empty is not in the map, and its entry gets a default PlayerView.
    const auto other = opponents.find(g.playerAt(3 - seat));
    const PlayerView opponent = other == opponents.end() ? PlayerView{} : viewOf(other->second);
    list.push_back(gameListEntry(g, seat, opponent, timeLeft(g)));
  }
  a["games"] = std::move(list);
  a.update(rematchLists(me.id, form.integer("rematchDeclinesAfter").value_or(0)));
  if (!form.flag("ratingsLoaded")) {
    a["ratings"] = ratingsObject(me.id);
    const auto computed = db().ratings().ratingsComputedAt();
    // Sent as an age, not a time: 0 when ratings were never computed, and never negative should
    // the stored time lie ahead of now().
    a["lastRatingsUpdate"] = computed == 0 ? 0 : std::max<std::int64_t>(0, now() - computed);
  }
  return a;
}

// Renames a known player, or creates one for a device when the form says newPlayer; other callers
// are refused. The name is checked first, so a refused name does not count against the address's
// allowance for new players.
Json GameService::setPlayerName(const Form& form, Caller& caller) {
  const NameCheck checked = checkNickname(form.text("playerName"));
  if (checked.refusal) return failed("setPlayerName", "badName", *checked.refusal);
  const std::string& name = checked.name;
  if (caller.player) {
    db().players().setPlayerName(caller.player->id, name);
  } else if (form.flag("newPlayer") && !caller.deviceId.empty()) {
    // One address making player after player: a guesser's way round the
    // per-player limits.
    if (const auto wait = newPlayersByAddress_.take(caller.address, now()); wait > 0) {
      Json a = failed("setPlayerName", reason::kTooManyNewPlayers,
                      "too many new players from this address: try again in " + std::to_string(wait) + " seconds");
      a["retryAfter"] = wait;
      return a;
    }
    // Kept in caller, so whoever handles the rest of the request sees the player as known.
    caller.player = db().players().createPlayer(caller.deviceId, name, kDefaultAvatar);
    // A device that already had a player keeps it; the new name still applies.
    if (caller.player->name != name) db().players().setPlayerName(caller.player->id, name);
  } else {
    return failed("setPlayerName", reason::kNoPlayer);
  }
  Json a = Json::object();
  a["action"] = "setPlayerName";
  // The normalised name as stored, which may differ from what was typed, for example in its
  // spaces.
  a["playerName"] = name;
  return a;
}

// Requires a caller with a player: caller.player is dereferenced below without a test.
Json GameService::setPlayerAvatar(const Form& form, Caller& caller) {
  const auto index = form.integer("avatarIndex");
  if (!index || *index < 0 || *index > storage::kMaxAvatar) {
    return failed("setPlayerAvatar", reason::kBadRequest, "avatarIndex must be 0 to 77");
  }
  // The range check above makes the narrowing to int lossless.
  db().players().setPlayerAvatar(caller.player->id, static_cast<int>(*index));
  Json a = Json::object();
  a["action"] = "setPlayerAvatar";
  a["avatarIndex"] = *index;
  return a;
}

}  // namespace server::game
