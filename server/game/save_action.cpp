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

}  // namespace

Json GameService::saveGame(const Form& form, Caller& caller) {
  const storage::Player& me = *caller.player;
  const auto gameId = form.integer("game_id");
  if (!gameId || *gameId < 0) return failed(kAction, reason::kBadRequest, "game_id");
  const std::string contentKey = saveContentKey(form);
  const auto parseAnswer = [](const std::string& text) {
    auto j = verdano::transport::parseJson(text);
    return j && j->is_object() ? *j : failed(kAction, reason::kBusy);
  };

  if (*gameId == 0) {
    // The host's first turn creates the game.
    const std::string language = form.text("language");
    if (!isKnownLanguage(language)) return failed(kAction, reason::kBadRequest, "language");
    auto parsed = recordFromSaveForm(form, language);
    if (!parsed.record) return refused("badForm", parsed.fault);
    rules::ProgressData sent = std::move(*parsed.record);
    const std::string rulesType = *sent.gameRulesType;
    const auto verdict = rules::checkOpeningTurn(sent, {rules::GameKind::Internet, 1, language, rulesType});
    if (!verdict.ok()) return refused(verdict);
    if (verdict.kind == rules::TurnKind::GiveUp || verdict.gameOver || verdict.completesPlay) {
      return refused("endsOnFirstTurn", "a game cannot end on its first turn");
    }
    std::vector<std::string> unknown;
    for (const auto& w : verdict.words) {
      if (!words_->hasWord(language, w)) unknown.push_back(w);
    }
    if (!unknown.empty()) return failed(kAction, reason::kUnknownWords, joinWords(unknown, ", "));
    sent.youArePlayer = 0;
    sent.currentTurn = 1;
    sent.jokerCells = verdict.jokerCells;
    const std::string record = recordToJson(sent);
    storage::NewGame g;
    g.host = me.id;
    g.language = language;
    g.rulesType = rulesType;
    g.hostFriend = sent.hostFriendsGame == "true";
    g.words = sent.lastTurnWords.value_or("");
    g.points = verdict.points;
    g.record = record;
    g.currentPlayer = sent.currentPlayer;
    g.score1 = score(sent, 0);
    g.score2 = score(sent, 1);
    g.deadline = now() + settings_.turnSeconds;
    // Keyed by the record it keeps: forms that differ only in what the
    // record leaves out are the same creating save.
    g.contentKey = recordKey(record);
    // Counted in the creating transaction: creating saves sent at once cannot pass it together.
    g.maxOpenGames = settings_.maxSessions;
    if (const auto pts = statPoints(verdict.points, rulesType); pts > 0) g.stats.push_back({me.id, 0, 0, 0, pts, 0});
    const int turnSeconds = settings_.turnSeconds;
    const auto answer = [turnSeconds](const storage::Game& created) {
      Json a = Json::object();
      a["action"] = kAction;
      a["game"] = "new";
      a["game_id"] = created.id;
      a["invite_code"] = created.hostFriend ? created.inviteCode : 0;
      a["timeout"] = turnSeconds;
      a["currentTurn"] = created.currentTurn;
      return a.dump();
    };
    for (int attempt = 0; attempt < kInviteAttempts; ++attempt) {
      g.inviteCode = g.hostFriend ? drawInviteCode() : 0;
      const auto out = db().games().createGame(g, answer);
      if (out.status == storage::SaveStatus::applied || out.status == storage::SaveStatus::repeated) {
        return parseAnswer(out.answer);
      }
      if (out.status == storage::SaveStatus::tooManyGames) return failed(kAction, reason::kTooManySessions);
      if (out.status != storage::SaveStatus::inviteCodeTaken) return failed(kAction, reason::kBusy);
    }
    return failed(kAction, reason::kBusy);
  }

  auto game = db().games().game(*gameId);
  if (!game) return failed(kAction, reason::kNoGame);
  const int seat = game->seatOf(me.id);
  if (seat == 0) return failed(kAction, reason::kNotYourGame);

  // The same save again (its answer was lost): the stored answer, nothing
  // applied. A read: the write lock is taken once, by the save itself.
  if (game->currentTurn >= 2) {
    if (const auto stored = db().games().repeatedSaveAnswer(game->id, game->currentTurn, contentKey)) {
      return parseAnswer(*stored);
    }
  }
  if (!game->isOpen()) return failed(kAction, reason::kGameClosed);
  if (game->player2 == 0 || game->currentPlayer != seat) return failed(kAction, reason::kNotYourTurn);

  const auto before = recordFromJson(game->record);
  if (!before) return refused("badStoredGame", "the stored game cannot be read");
  auto parsed = recordFromSaveForm(form, game->language);
  if (!parsed.record) return refused("badForm", parsed.fault);
  rules::ProgressData sent = std::move(*parsed.record);
  // A loaded game does not know it was hosted; the server does.
  sent.hostFriendsGame = before->hostFriendsGame;
  if (sent.gameRulesType != game->rulesType) {
    return refused(rules::reasonCode(rules::TurnCheckReason::SettingsChanged), "the rule variant of a game cannot change");
  }
  const auto verdict =
      rules::checkTurn(*before, sent, {rules::GameKind::Internet, seat, game->language, game->rulesType});
  if (!verdict.ok()) return refused(verdict);
  std::vector<std::string> unknown;
  for (const auto& w : verdict.words) {
    if (!words_->hasWord(game->language, w)) unknown.push_back(w);
  }
  if (!unknown.empty()) return failed(kAction, reason::kUnknownWords, joinWords(unknown, ", "));

  storage::TurnSave s;
  s.gameId = game->id;
  s.turn = game->currentTurn + 1;
  s.player = me.id;
  s.seat = seat;
  s.words = sent.lastTurnWords.value_or("");
  s.points = verdict.points;
  s.currentPlayer = sent.currentPlayer;
  s.score1 = score(sent, 0);
  s.score2 = score(sent, 1);
  s.deadline = now() + settings_.turnSeconds;
  const auto lastMove = game->deadline - settings_.turnSeconds;
  s.timeTaken = static_cast<int>(std::clamp<std::int64_t>(now() - lastMove, 0, settings_.turnSeconds));
  s.contentKey = contentKey;
  const auto movePoints = statPoints(verdict.points, game->rulesType);
  std::vector<storage::StatsDelta> stats(2);
  stats[0].player = game->player1;
  stats[1].player = game->player2;
  stats[seat - 1].points = movePoints;

  const bool gaveUp = verdict.kind == rules::TurnKind::GiveUp;
  // Play is complete when the engine says so or the record marks the last turn of play.
  if (gaveUp || verdict.gameOver || verdict.completesPlay) {
    storage::GameEnd end;
    end.reason = gaveUp ? "#giveUp#" : "#gameOver#";
    if (gaveUp) {
      end.winnerSeat = 3 - seat;
    } else if (s.score1 != s.score2) {
      end.winnerSeat = s.score1 > s.score2 ? 1 : 2;
    } else {
      end.draw = true;
    }
    for (int k = 1; k <= 2; ++k) {
      auto& d = stats[k - 1];
      const int own = k == 1 ? s.score1 : s.score2;
      const int other = k == 1 ? s.score2 : s.score1;
      Outcome o = end.draw ? Outcome::draw : end.winnerSeat == k ? Outcome::won : Outcome::lost;
      if (gaveUp && k == seat) o = Outcome::forfeited;
      if (o == Outcome::won) d.wins = 1;
      else if (o == Outcome::draw) d.draws = 1;
      else d.losses = 1;
      d.ratingPoints = ratingPoints(o, own, other, game->rulesType);
    }
    s.end = end;
  }
  for (const auto& d : stats) {
    if (d.points || d.wins || d.losses || d.draws || d.ratingPoints) s.stats.push_back(d);
  }
  if (!verdict.drawnLetters.empty()) {
    const auto bag = bagOf(*before);
    s.drawsMade.push_back({me.id, joinWords(verdict.drawnLetters, ","), static_cast<int>(bag.size()),
                           luckOf(verdict.drawnLetters, bag, game->language)});
  }
  sent.youArePlayer = 0;
  sent.game_id = static_cast<int32_t>(game->id);
  sent.currentTurn = s.turn;
  // Which tiles are jokers is the check's finding, not the client's word.
  sent.jokerCells = verdict.jokerCells;
  s.record = recordToJson(sent);

  const int turnSeconds = settings_.turnSeconds;
  const auto answer = [turnSeconds](const storage::Game& g) {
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
  };
  const auto out = db().games().applyTurn(s, answer);
  if (out.status == storage::SaveStatus::applied) notifyMove(out.game, seat);
  switch (out.status) {
    case storage::SaveStatus::applied:
    case storage::SaveStatus::repeated: return parseAnswer(out.answer);
    case storage::SaveStatus::closed: return failed(kAction, reason::kGameClosed);
    case storage::SaveStatus::notFound: return failed(kAction, reason::kNoGame);
    default: return failed(kAction, reason::kTurnTaken);
  }
}

}  // namespace server::game
