// The scheduled review of draw luck through the game service: the draws of
// whole games saved by the engine's fair player are scored against the bags
// they came from and flag nobody; a player whose recorded draws were always
// the best tiles of the bag is flagged and listed for an operator.
#include <algorithm>
#include <set>

#include "game/luck_review_job.h"
#include "game/record_json.h"
#include "rules/alphabet.h"
#include "service_fixture.h"
#include "storage/device_hash.h"

namespace game_test {
namespace {

namespace st = server::storage;

std::vector<std::string> bagOf(const rules::ProgressData& r) {
  std::vector<std::string> bag;
  for (const auto& l : r.LettersFeed.value_or(rules::TextList{})) {
    if (!l.empty() && l != " ") bag.push_back(l);
  }
  return bag;
}

class LuckReview : public ServiceTest {
 protected:
  st::LuckReviewStore& reviews() { return storage_->luckReview(); }

  // Stores a whole played game as the server would have after the saves,
  // recording for the host's refills the best tiles of the bag instead of
  // the ones the engine drew: what a client that picks its draws leaves.
  void storeGameWithBestDraws(const PlayedGame& played, st::Id host, st::Id guest) {
    rules::SeededRandom unused(0);
    const rules::Alphabet alphabet("en", unused);
    const auto worth = [&](const std::string& l) {
      const int s = alphabet.GetLetterScore(l);
      return s <= 0 ? server::game::luck::kJokerWorth : s;
    };
    const auto& r = played.game.records;
    st::NewGame g;
    g.host = host;
    g.language = "en";
    g.rulesType = "fewWords";
    g.record = server::game::recordToJson(r[1]);
    g.currentPlayer = 2;
    g.deadline = kStart + 86400;
    g.contentKey = "create " + std::to_string(++games_);
    const auto created = storage_->games().createGame(g, [](const st::Game&) { return std::string("{}"); });
    ASSERT_EQ(created.status, st::SaveStatus::Applied);
    ASSERT_EQ(storage_->games().joinRandomGame(guest, "en", "fewWords", kStart + 86400, 0).status,
              server::storage::JoinStatus::Joined);
    for (std::size_t t = 2; t < r.size(); ++t) {
      st::TurnSave s;
      s.gameId = created.game.id;
      s.turn = static_cast<int>(t);
      s.seat = played.game.movers[t - 1];
      s.player = s.seat == 1 ? host : guest;
      s.record = server::game::recordToJson(r[t]);
      s.currentPlayer = r[t].currentPlayer;
      s.deadline = kStart + 86400;
      s.contentKey = "turn " + std::to_string(t);
      auto bag = bagOf(r[t - 1]);
      const auto drawn = bag.size() - std::min(bag.size(), bagOf(r[t]).size());
      if (s.seat == 1 && drawn > 0) {
        std::sort(bag.begin(), bag.end(), [&](const auto& a, const auto& b) { return worth(a) > worth(b); });
        std::string letters;
        for (std::size_t i = 0; i < drawn; ++i) letters += (i ? "," : "") + bag[i];
        s.drawsMade.push_back({host, letters, static_cast<int>(bag.size()), 0});
      }
      ASSERT_EQ(storage_->games().applyTurn(s, [](const st::Game&) { return std::string("{}"); }).status,
                st::SaveStatus::Applied)
          << "turn " << t;
    }
  }

  int games_ = 0;
};

TEST_F(LuckReview, FairGamesAreScoredAndFlagNobody) {
  const st::Id ann = newPlayer("host", "Ann");
  const st::Id bob = newPlayer("guest", "Bob");
  for (std::uint64_t seed : {3, 5, 8, 13}) {
    const auto played = playGame("fewWords", seed);
    allowWords(played.words);
    playUpTo(played, played.game.records.size() - 1, "host", "guest");
  }
  ASSERT_FALSE(reviews().pendingDraws(10).empty());
  service_->runScheduledJobs();
  EXPECT_TRUE(reviews().pendingDraws(10).empty());
  for (const st::Id p : {ann, bob}) {
    const auto review = reviews().review(p);
    ASSERT_TRUE(review) << p;
    const auto recorded = storage_->statistics().luckOf(p);
    EXPECT_GT(recorded.draws, 10);
    // Every draw the saves recorded was scored, and against the same bag
    // the save's own luck figure used.
    EXPECT_EQ(review->draws, recorded.draws);
    EXPECT_EQ(review->letters, recorded.letters);
    const auto totals = reviews().luckTotals(p);
    EXPECT_NEAR(totals.worth - totals.expectedWorth, recorded.luck, 1e-6);
    EXPECT_FALSE(review->flagged) << "z " << review->worthZ << ", joker tail " << review->jokerTail;
    EXPECT_LT(review->worthZ, 4);
  }
  EXPECT_TRUE(reviews().reviews(true, 10).empty());
}

TEST_F(LuckReview, BestDrawsAreFlaggedAndListed) {
  const st::Id cheat = newPlayer("cheat", "Max");
  const st::Id fair = newPlayer("fair", "Ann");
  for (std::uint64_t seed = 1; seed <= 8; ++seed) storeGameWithBestDraws(playGame("fewWords", seed), cheat, fair);
  service_->runScheduledJobs();
  const auto flagged = reviews().reviews(true, 10);
  ASSERT_EQ(flagged.size(), 1u);
  EXPECT_EQ(flagged[0].player, cheat);
  EXPECT_NE(flagged[0].flagReason.find("worth"), std::string::npos);
  EXPECT_GE(flagged[0].worthZ, server::game::luck::Thresholds{}.worthZ);
  EXPECT_EQ(flagged[0].flaggedAt, kStart);
  // The flag changes no game: the cheat's results stand until someone decides.
  EXPECT_EQ(send("cheat", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}})["games"].size(), 8u);
  EXPECT_FALSE(reviews().review(fair).has_value());  // his draws were not recorded here
}

TEST_F(LuckReview, EachNewFlagIsLoggedOnceByPlayerId) {
  const st::Id cheat = newPlayer("cheat-device-7f3a", "Max");
  const st::Id fair = newPlayer("fair-device-91c2", "Ann");
  std::vector<std::string> lines;
  const verdano::transport::LogSink log = [&](verdano::transport::LogLevel level, std::string_view text) {
    EXPECT_EQ(level, verdano::transport::LogLevel::Warning);
    lines.emplace_back(text);
  };
  std::uint64_t seed = 0;
  auto reviewMoreGames = [&](int games) {
    for (int i = 0; i < games; ++i) storeGameWithBestDraws(playGame("fewWords", ++seed), cheat, fair);
    clock_->advance(60);  // the next minute's run
    server::game::luck::runDrawLuckReview(*storage_, clock_->now(), log);
  };
  reviewMoreGames(8);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("player " + std::to_string(cheat) + " flagged for worth"), std::string::npos) << lines[0];
  for (const std::string& secret :
       {std::string("cheat-device-7f3a"), server::storage::hashDeviceId("cheat-device-7f3a")}) {
    EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];
  }
  // Still flagged after more draws: nothing new to tell.
  reviewMoreGames(1);
  EXPECT_EQ(lines.size(), 1u);
  // An operator cleared the flag, and the next draws raise it again.
  ASSERT_TRUE(reviews().clearFlag(cheat));
  reviewMoreGames(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("player " + std::to_string(cheat) + " "), std::string::npos) << lines[1];
}

TEST_F(LuckReview, DrawsAreScoredOnceAcrossServers) {
  newPlayer("host", "Ann");
  newPlayer("guest", "Bob");
  const auto played = playGame("fewWords", 21);
  allowWords(played.words);
  playUpTo(played, played.game.records.size() - 1, "host", "guest");
  // A second process on the same database, with its own connection.
  st::Options options;
  options.target = (dir_ / "game.db").string();
  options.clock = clock_;
  auto other = std::shared_ptr<st::Storage>(st::openStorage(options));
  server::game::GameService second(other, std::make_shared<server::game::WordData>(), clock_, settings_);
  second.runScheduledJobs();
  EXPECT_TRUE(storage_->jobs().jobFinished("luck-review", std::to_string(kStart / 60)));
  const auto reviewed = reviews().reviews(false, 10);
  ASSERT_EQ(reviewed.size(), 2u);
  // This process's run in the same minute finds the job done; nothing is counted twice.
  service_->runScheduledJobs();
  for (const auto& r : reviews().reviews(false, 10)) {
    EXPECT_EQ(r.draws, storage_->statistics().luckOf(r.player).draws);
  }
}

}  // namespace
}  // namespace game_test
