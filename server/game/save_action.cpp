// "saveGame": the server judges every turn against the stored game with the
// rules engine before it keeps it. A refused save changes nothing.
#include <openssl/rand.h>

#include <algorithm>
#include <numeric>

#include "game/game_service.h"
#include "game/rating_rules.h"
#include "game/record_json.h"
#include "game/save_form.h"
#include "rules/alphabet.h"
#include "rules/random_source.h"
#include "rules/turn_check.h"

namespace server::game {

namespace {

constexpr const char* kAction = "saveGame";
constexpr int kInviteAttempts = 8;

std::string joinWords(const std::vector<std::string>& words, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += sep;
    out += words[i];
  }
  return out;
}

// Nine decimal digits from the system's random source: a code cannot be
// guessed from the ones seen before, and it fits the client's 32-bit field.
std::int64_t drawInviteCode() {
  std::uint64_t r = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) throw storage::StorageError("no randomness");
  return 100000000 + static_cast<std::int64_t>(r % 900000000);
}

std::vector<std::string> bagOf(const rules::ProgressData& r) {
  std::vector<std::string> bag;
  if (r.LettersFeed) {
    for (const auto& l : *r.LettersFeed) {
      if (!l.empty()) bag.push_back(l);
    }
  }
  return bag;
}

// How much better the drawn letters were than the bag's average: the sum of
// their worth minus what as many average letters are worth. A letter's worth
// is its score; a joker (score 0) counts as 10, the most useful tile.
double luckOf(const std::vector<std::string>& drawn, const std::vector<std::string>& bagBefore,
              const std::string& language) {
  if (drawn.empty() || bagBefore.empty()) return 0;
  rules::SeededRandom unused(0);
  const rules::Alphabet alphabet(language, unused);
  const auto worth = [&](const std::string& l) {
    const int s = alphabet.GetLetterScore(l);
    return s <= 0 ? 10.0 : static_cast<double>(s);
  };
  double bagSum = 0;
  for (const auto& l : bagBefore) bagSum += worth(l);
  double drawnSum = 0;
  for (const auto& l : drawn) drawnSum += worth(l);
  return drawnSum - static_cast<double>(drawn.size()) * bagSum / static_cast<double>(bagBefore.size());
}

int score(const rules::ProgressData& r, int key) { return r.scores ? r.scores->get(key, 0) : 0; }

// "illegalTurn" with the check that refused it: "check" is a code the
// request log may show; "detail" may quote the record and stays out of it.
Json refused(const char* check, const std::string& detail) {
  Json a = failed(kAction, reason::kIllegalTurn, detail);
  a["check"] = check;
  return a;
}

Json refused(const rules::TurnVerdict& v) {
  std::string t = rules::describe(v.reason);
  if (!v.text.empty()) t += ": " + v.text;
  return refused(rules::reasonCode(v.reason), t);
}

std::string recordKey(const std::string& record) {
  verdano::transport::Json form = verdano::transport::Json::object();
  form["record"] = record;
  return "record:" + saveContentKey(Form(form));
}

// A turn the rules engine and the word list accept, or the answer that
// refuses it.
struct CheckedTurn {
  rules::ProgressData sent;
  rules::TurnVerdict verdict;
  Json refusal;  // null when accepted
  bool accepted() const { return refusal.is_null(); }
};

CheckedTurn refusedTurn(Json refusal) {
  CheckedTurn turn;
  turn.refusal = std::move(refusal);
  return turn;
}

// Play is complete when the engine says so or the record marks the last turn of play.
bool endsGame(const rules::TurnVerdict& v) {
  return v.kind == rules::TurnKind::GiveUp || v.gameOver || v.completesPlay;
}

// Refuses a turn that lays words the game's word list lacks, naming them all.
CheckedTurn withKnownWords(CheckedTurn turn, const std::string& language, const WordData& words) {
  std::vector<std::string> unknown;
  for (const auto& w : turn.verdict.words) {
    if (!words.hasWord(language, w)) unknown.push_back(w);
  }
  if (!unknown.empty()) turn.refusal = failed(kAction, reason::kUnknownWords, joinWords(unknown, ", "));
  return turn;
}

CheckedTurn checkFirstTurn(const Form& form, const std::string& language, const WordData& words) {
  auto parsed = recordFromSaveForm(form, language);
  if (!parsed.record) return refusedTurn(refused("badForm", parsed.fault));
  CheckedTurn turn;
  turn.sent = std::move(*parsed.record);
  const std::string rulesType = *turn.sent.gameRulesType;
  turn.verdict = rules::checkOpeningTurn(turn.sent, {rules::GameKind::Internet, 1, language, rulesType});
  if (!turn.verdict.ok()) return refusedTurn(refused(turn.verdict));
  if (endsGame(turn.verdict)) return refusedTurn(refused("endsOnFirstTurn", "a game cannot end on its first turn"));
  return withKnownWords(std::move(turn), language, words);
}

CheckedTurn checkNextTurn(const Form& form, const storage::Game& game, int seat, const rules::ProgressData& before,
                          const WordData& words) {
  auto parsed = recordFromSaveForm(form, game.language);
  if (!parsed.record) return refusedTurn(refused("badForm", parsed.fault));
  CheckedTurn turn;
  turn.sent = std::move(*parsed.record);
  // A loaded game does not know it was hosted; the server does.
  turn.sent.hostFriendsGame = before.hostFriendsGame;
  if (turn.sent.gameRulesType != game.rulesType) {
    return refusedTurn(refused(rules::reasonCode(rules::TurnCheckReason::SettingsChanged),
                               "the rule variant of a game cannot change"));
  }
  turn.verdict = rules::checkTurn(before, turn.sent, {rules::GameKind::Internet, seat, game.language, game.rulesType});
  if (!turn.verdict.ok()) return refusedTurn(refused(turn.verdict));
  return withKnownWords(std::move(turn), game.language, words);
}

// The cells that hold a tile after the turn and did not before it (every
// filled cell of a first turn): what the check found laid.
std::vector<int32_t> laidCells(const rules::ProgressData* before, const rules::ProgressData& after) {
  std::vector<int32_t> cells;
  if (!after.boardData) return cells;
  for (const auto& [cell, letter] : *after.boardData) {
    if (letter.empty()) continue;
    const std::string* was = before && before->boardData ? before->boardData->find(cell) : nullptr;
    if (!was || was->empty()) cells.push_back(cell);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

// The record as the server keeps it: nobody's view, this turn's number, and
// the jokers and the laid cells the check found (not the client's word on them).
std::string storedRecord(rules::ProgressData sent, const rules::TurnVerdict& v, int turn,
                         const rules::ProgressData* before) {
  sent.youArePlayer = 0;
  sent.currentTurn = turn;
  sent.jokerCells = v.jokerCells;
  sent.lastTurnCells = laidCells(before, sent);
  return recordToJson(sent);
}

storage::NewGame newGameOf(storage::Id host, const std::string& language, const CheckedTurn& turn,
                           const GameSettings& settings, storage::UnixTime now) {
  const rules::ProgressData& sent = turn.sent;
  storage::NewGame g;
  g.host = host;
  g.language = language;
  g.rulesType = *sent.gameRulesType;
  g.hostFriend = sent.hostFriendsGame == "true";
  g.words = sent.lastTurnWords.value_or("");
  g.points = turn.verdict.points;
  g.record = storedRecord(sent, turn.verdict, 1, nullptr);
  g.currentPlayer = sent.currentPlayer;
  g.score1 = score(sent, 0);
  g.score2 = score(sent, 1);
  g.deadline = now + settings.turnSeconds;
  // Keyed by the record it keeps: forms that differ only in what the
  // record leaves out are the same creating save.
  g.contentKey = recordKey(g.record);
  // Counted in the creating transaction: creating saves sent at once cannot pass it together.
  g.maxOpenGames = settings.maxSessions;
  if (const auto pts = statPoints(turn.verdict.points, g.rulesType); pts > 0)
    g.stats.push_back({host, 0, 0, 0, pts, 0});
  return g;
}

// How the game ends with this turn, nullopt while it goes on: who gives up
// loses, otherwise the higher score wins.
std::optional<storage::GameEnd> gameEndOf(const rules::TurnVerdict& v, int seat, int score1, int score2) {
  if (!endsGame(v)) return std::nullopt;
  const bool gaveUp = v.kind == rules::TurnKind::GiveUp;
  storage::GameEnd end;
  end.reason = gaveUp ? "#giveUp#" : "#gameOver#";
  if (gaveUp) {
    end.winnerSeat = 3 - seat;
  } else if (score1 != score2) {
    end.winnerSeat = score1 > score2 ? 1 : 2;
  } else {
    end.draw = true;
  }
  return end;
}

// The statistics a turn adds: the mover's points and, at the game's end,
// both seats' results and rating points. Rows that add nothing are left out.
std::vector<storage::StatsDelta> statsOf(const storage::Game& game, const storage::TurnSave& s,
                                         const rules::TurnVerdict& v) {
  std::vector<storage::StatsDelta> stats(2);
  stats[0].player = game.player1;
  stats[1].player = game.player2;
  stats[s.seat - 1].points = statPoints(v.points, game.rulesType);
  if (s.end) {
    const bool gaveUp = v.kind == rules::TurnKind::GiveUp;
    for (int k = 1; k <= 2; ++k) {
      auto& d = stats[k - 1];
      const int own = k == 1 ? s.score1 : s.score2;
      const int other = k == 1 ? s.score2 : s.score1;
      Outcome o = s.end->draw ? Outcome::Draw : s.end->winnerSeat == k ? Outcome::Won : Outcome::Lost;
      if (gaveUp && k == s.seat) o = Outcome::Forfeited;
      if (o == Outcome::Won) d.wins = 1;
      else if (o == Outcome::Draw) d.draws = 1;
      else d.losses = 1;
      d.ratingPoints = ratingPoints(o, own, other, game.rulesType);
    }
  }
  std::vector<storage::StatsDelta> out;
  for (const auto& d : stats) {
    if (d.points || d.wins || d.losses || d.draws || d.ratingPoints) out.push_back(d);
  }
  return out;
}

// The letters the mover drew, with the bag they came from, for the luck review.
std::vector<storage::DrawRecord> drawsOf(storage::Id mover, const rules::TurnVerdict& v,
                                         const rules::ProgressData& before, const std::string& language) {
  if (v.drawnLetters.empty()) return {};
  const auto bag = bagOf(before);
  return {{mover, joinWords(v.drawnLetters, ","), static_cast<int>(bag.size()), luckOf(v.drawnLetters, bag, language)}};
}

storage::TurnSave turnSaveOf(const storage::Game& game, int seat, storage::Id mover, const CheckedTurn& turn,
                             const rules::ProgressData& before, const std::string& contentKey,
                             const GameSettings& settings, storage::UnixTime now) {
  const rules::ProgressData& sent = turn.sent;
  storage::TurnSave s;
  s.gameId = game.id;
  s.turn = game.currentTurn + 1;
  s.player = mover;
  s.seat = seat;
  s.words = sent.lastTurnWords.value_or("");
  s.points = turn.verdict.points;
  s.currentPlayer = sent.currentPlayer;
  s.score1 = score(sent, 0);
  s.score2 = score(sent, 1);
  s.deadline = now + settings.turnSeconds;
  const auto lastMove = game.deadline - settings.turnSeconds;
  s.timeTaken = static_cast<int>(std::clamp<std::int64_t>(now - lastMove, 0, settings.turnSeconds));
  s.contentKey = contentKey;
  s.end = gameEndOf(turn.verdict, seat, s.score1, s.score2);
  s.stats = statsOf(game, s, turn.verdict);
  s.drawsMade = drawsOf(mover, turn.verdict, before, game.language);
  rules::ProgressData kept = sent;
  kept.game_id = static_cast<int32_t>(game.id);
  s.record = storedRecord(std::move(kept), turn.verdict, s.turn, &before);
  return s;
}

// The answers a save stores and sends again for a repeat of it.
std::string newGameAnswer(const storage::Game& created, int turnSeconds) {
  Json a = Json::object();
  a["action"] = kAction;
  a["game"] = "new";
  a["game_id"] = created.id;
  a["invite_code"] = created.hostFriend ? created.inviteCode : 0;
  a["timeout"] = turnSeconds;
  a["currentTurn"] = created.currentTurn;
  return a.dump();
}

std::string turnSavedAnswer(const storage::Game& g, int turnSeconds) {
  Json a = Json::object();
  a["action"] = kAction;
  a["game_id"] = g.id;
  if (!g.isOpen()) {
    a["game"] = "end";
  } else {
    a["timeout"] = turnSeconds;
    a["currentTurn"] = g.currentTurn;
  }
  return a.dump();
}

Json storedAnswer(const std::string& text) {
  auto j = verdano::transport::parseJson(text);
  return j && j->is_object() ? *j : failed(kAction, reason::kBusy);
}

}  // namespace

Json GameService::saveGame(const Form& form, Caller& caller) {
  const auto gameId = form.integer("game_id");
  if (!gameId || *gameId < 0) return failed(kAction, reason::kBadRequest, "game_id");
  // "game_id" 0: the host's first turn, which creates the game.
  if (*gameId == 0) return saveFirstTurn(form, *caller.player);
  return saveNextTurn(form, *caller.player, *gameId);
}

Json GameService::saveFirstTurn(const Form& form, const storage::Player& me) {
  const std::string language = form.text("language");
  if (!isKnownLanguage(language)) return failed(kAction, reason::kBadRequest, "language");
  const CheckedTurn turn = checkFirstTurn(form, language, *words_);
  if (!turn.accepted()) return turn.refusal;
  Json answer = storeNewGame(newGameOf(me.id, language, turn, settings_, now()));
  // The first move of a rematch ties its game to the offer.
  if (form.has("rematchOf") && !answer.contains("failed")) {
    if (const auto created = db().games().gameSummary(answer.value("game_id", storage::Id{0}))) {
      attachRematch(form, me, *created);
    }
  }
  return answer;
}

Json GameService::saveNextTurn(const Form& form, const storage::Player& me, storage::Id gameId) {
  auto checked = checkNextTurnSave(form, me, gameId);
  if (auto* answer = std::get_if<Json>(&checked)) return std::move(*answer);
  return storeTurn(std::get<storage::TurnSave>(checked));
}

std::variant<Json, storage::TurnSave> GameService::checkNextTurnSave(const Form& form, const storage::Player& me,
                                                                     storage::Id gameId) {
  const auto game = db().games().game(gameId);
  if (!game) return failed(kAction, reason::kNoGame);
  const int seat = game->seatOf(me.id);
  if (seat == 0) return failed(kAction, reason::kNotYourGame);
  const std::string contentKey = saveContentKey(form);
  if (auto answer = answerBeforeCheck(*game, seat, contentKey)) return *answer;
  const auto before = recordFromJson(game->record);
  if (!before) return refused("badStoredGame", "the stored game cannot be read");
  const CheckedTurn turn = checkNextTurn(form, *game, seat, *before, *words_);
  if (!turn.accepted()) return turn.refusal;
  return turnSaveOf(*game, seat, me.id, turn, *before, contentKey, settings_, now());
}

// What is answered without checking the turn: a repeat of a save, a closed
// game, the other seat's turn.
std::optional<Json> GameService::answerBeforeCheck(const storage::Game& game, int seat, const std::string& contentKey) {
  // The same save again (its answer was lost): the stored answer, nothing
  // applied. A read: the write lock is taken once, by the save itself.
  if (game.currentTurn >= 2) {
    if (const auto stored = db().games().repeatedSaveAnswer(game.id, game.currentTurn, contentKey)) {
      return storedAnswer(*stored);
    }
  }
  if (!game.isOpen()) return failed(kAction, reason::kGameClosed);
  if (game.player2 == 0 || game.currentPlayer != seat) return failed(kAction, reason::kNotYourTurn);
  return std::nullopt;
}

// A friend's game needs an invite code no other game holds: drawn again
// when the one drawn is taken.
Json GameService::storeNewGame(storage::NewGame game) {
  const int turnSeconds = settings_.turnSeconds;
  const auto answer = [turnSeconds](const storage::Game& created) { return newGameAnswer(created, turnSeconds); };
  for (int attempt = 0; attempt < kInviteAttempts; ++attempt) {
    game.inviteCode = game.hostFriend ? drawInviteCode() : 0;
    const auto out = db().games().createGame(game, answer);
    if (out.status == storage::SaveStatus::Applied || out.status == storage::SaveStatus::Repeated) {
      return storedAnswer(out.answer);
    }
    if (out.status == storage::SaveStatus::TooManyGames) return failed(kAction, reason::kTooManySessions);
    if (out.status != storage::SaveStatus::InviteCodeTaken) return failed(kAction, reason::kBusy);
  }
  return failed(kAction, reason::kBusy);
}

Json GameService::storeTurn(const storage::TurnSave& save) {
  const int turnSeconds = settings_.turnSeconds;
  const auto answer = [turnSeconds](const storage::Game& g) { return turnSavedAnswer(g, turnSeconds); };
  const auto out = db().games().applyTurn(save, answer);
  if (out.status == storage::SaveStatus::Applied) notifyMove(out.game, save.seat);
  switch (out.status) {
    case storage::SaveStatus::Applied:
    case storage::SaveStatus::Repeated: return storedAnswer(out.answer);
    case storage::SaveStatus::Closed: return failed(kAction, reason::kGameClosed);
    case storage::SaveStatus::NotFound: return failed(kAction, reason::kNoGame);
    default: return failed(kAction, reason::kTurnTaken);
  }
}

}  // namespace server::game
