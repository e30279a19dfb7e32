// Work that runs on a schedule rather than per request: deadlines and
// ratings. Each piece runs once however many server processes share the
// database: a game ends through the turn number lock, ratings through job claims.
#include "game/game_service.h"
#include "game/luck_review_job.h"
#include "game/rating_rules.h"

namespace server::game {

namespace {

constexpr int kDeadlineBatch = 200;
constexpr int kRankedPlayers = 100000;
constexpr int kTrophyPlaces = 10;
constexpr int kLeaseSeconds = 300;

const std::vector<storage::Period> kClosingKinds = {storage::Period::Day, storage::Period::Week, storage::Period::Month,
                                                    storage::Period::Year};

}  // namespace

void GameService::runScheduledJobs() {
  recordSeenPlayers();
  endLapsedGames();
  updateRatings();
  luck::runDrawLuckReview(db(), now(), log_);
  queueReminders();
}

void GameService::recordSeenPlayers() {
  std::vector<storage::Id> ids;
  {
    std::lock_guard lock(seenMutex_);
    ids.assign(seen_.begin(), seen_.end());
    seen_.clear();
  }
  try {
    db().players().touchPlayers(ids);
  } catch (const storage::StorageError& e) {
    // Kept for the next run; the other jobs still run.
    for (const auto id : ids) noteSeen(id);
    if (log_) log_(verdano::transport::LogLevel::Warning, std::string("last seen not written: ") + e.what());
  }
}

void GameService::endLapsedGames() {
  // A few batches per run, so that a backlog (a server that was down) clears
  // without one run holding the database for long.
  for (int batch = 0; batch < 5; ++batch) {
    const auto lapsedGames = db().games().gamesPastDeadline(kDeadlineBatch);
    for (const auto& lapsed : lapsedGames) endLapsedGame(lapsed.id);
    if (static_cast<int>(lapsedGames.size()) < kDeadlineBatch) return;
  }
}

void GameService::endLapsedGame(storage::Id id) {
  const auto game = db().games().game(id);
  if (!game || !game->isOpen() || game->deadline == 0 || game->deadline >= now()) return;
  storage::TurnSave s;
  s.gameId = game->id;
  s.turn = game->currentTurn + 1;
  s.words = "#timeout#";
  s.record = game->record;
  s.currentPlayer = game->currentPlayer;
  s.score1 = game->score1;
  s.score2 = game->score2;
  s.contentKey = "timeout";
  storage::GameEnd end;
  end.reason = "#timeout#";
  if (game->player2 == 0) {
    // Nobody joined: the game is dropped with no result.
    s.player = game->player1;
    s.seat = 1;
    end.cancelled = true;
  } else {
    const int late = game->currentPlayer == 2 ? 2 : 1;
    const int waiting = 3 - late;
    s.player = game->playerAt(late);
    s.seat = late;
    end.winnerSeat = waiting;
    const int winnerScore = waiting == 1 ? game->score1 : game->score2;
    const int lateScore = late == 1 ? game->score1 : game->score2;
    storage::StatsDelta won{
        game->playerAt(waiting), 1, 0, 0, 0, ratingPoints(Outcome::Won, winnerScore, lateScore, game->rulesType)};
    storage::StatsDelta lost{game->playerAt(late), 0, 1, 0, 0, 0};
    s.stats = {won, lost};
  }
  s.end = end;
  const auto out = db().games().applyTurn(s, [](const storage::Game& g) {
    Json a = Json::object();
    a["action"] = "saveGame";
    a["game_id"] = g.id;
    a["game"] = "end";
    return a.dump();
  });
  if (out.status == storage::SaveStatus::Applied) notifyLapsed(*game);
}

void GameService::updateRatings() {
  const auto t = now();
  const int interval = settings_.ratingsIntervalSeconds > 0 ? settings_.ratingsIntervalSeconds : 600;
  // A period that has ended: its final ranking, best positions and trophies.
  for (const auto p : kClosingKinds) {
    const std::string job = "close-" + std::string(storage::periodName(p));
    const std::string previous = storage::periodKey(p, storage::periodStart(p, t) - 1);
    if (db().jobs().jobFinished(job, previous) || !db().jobs().claimJob(job, previous, kLeaseSeconds)) continue;
    db().ratings().storeRatings(p, previous, db().ratings().rankPeriod(p, previous, kRankedPlayers));
    db().ratings().closePeriod(p, previous, kTrophyPlaces);
    db().jobs().finishJob(job, previous);
  }
  const std::string run = std::to_string(t / interval);
  if (db().jobs().jobFinished("ratings", run) || !db().jobs().claimJob("ratings", run, kLeaseSeconds)) return;
  for (const auto p : storage::kAllPeriods) {
    const std::string key = storage::periodKey(p, t);
    db().ratings().storeRatings(p, key, db().ratings().rankPeriod(p, key, kRankedPlayers));
  }
  db().jobs().finishJob("ratings", run);
}

}  // namespace server::game
