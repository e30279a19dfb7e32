/*
 * Builds the world the service tests run in: a temporary database, a manual clock, a small word
 * list and a service over them. A test usually plays a game with playGame, passes its words to
 * allowWords so that the server accepts them, creates players, and then replays the records
 * through playUpTo, which sends each one as a save form. Every request goes through send, which
 * adds the client's envelope. The database and the clock outlive a restart of the service, so
 * players and games carry over when words or settings change.
 */
#include "service_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "game/save_form.h"
#include "game/text_checks.h"
#include "rules/turn_check.h"

namespace game_test {

namespace fs = std::filesystem;
namespace st = server::storage;

// Plays a whole game from the seed, then runs the rules checks over its records again just to
// collect the words each turn formed. The words are in lower case and may repeat; restart removes
// duplicates.
PlayedGame playGame(const std::string& rulesType, std::uint64_t seed, const std::string& language) {
  rules::SelfPlayOptions o;
  o.kind = rules::GameKind::Internet;
  o.gameRulesType = rulesType;
  o.language = language;
  o.seed = seed;
  // With no chance of giving up, the random player does not cut the game short that way.
  o.giveUpPerMille = 0;
  PlayedGame out;
  out.game = rules::playRandomGame(o);
  const auto& r = out.game.records;
  // records[0] is the position before any move, so records[i] was made by movers[i - 1]. The first
  // turn has no earlier turn to be compared with and needs the opening check.
  for (std::size_t i = 1; i < r.size(); ++i) {
    const rules::TurnContext ctx{rules::GameKind::Internet, out.game.movers[i - 1], language, rulesType};
    const auto v = i == 1 ? rules::checkOpeningTurn(r[i], ctx) : rules::checkTurn(r[i - 1], r[i], ctx);
    for (const auto& w : v.words) out.words.push_back(server::game::lowerWord(w));
  }
  return out;
}

void ServiceTest::SetUp() {
  // mkdtemp replaces the six X characters in place, so the path must be in a string that can be
  // written to.
  std::string pattern = (fs::temp_directory_path() / "verdano-game-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  clock_ = std::make_shared<st::ManualClock>(kStart);
  st::Options options;
  options.target = (dir_ / "game.db").string();
  options.clock = clock_;
  storage_ = st::openStorage(options);
  settings_.clientId = "verdano";
  settings_.clientSecret = "s3cret";
  settings_.latestVersion = "1.2.0";
  settings_.clockControl = true;
  restart();
}

void ServiceTest::TearDown() {
  // The service shares ownership of the storage, so it goes first; the database can then close
  // before its directory is deleted.
  service_.reset();
  storage_.reset();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

// Settings, words and the identity verifier are handed over when the service is built, so a change
// to those members takes effect only after this call.
void ServiceTest::restart() {
  auto words = std::make_shared<server::game::WordData>();
  std::vector<std::string> sorted = allowed_;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::string list;
  for (const auto& w : sorted) list += w + "\n";
  words->setLanguage("en", list + "cat\ndog\nzebra\n", "cat\ta small feline\nzebra\tstriped horse\tgeo\n",
                     "dog\tplural,caress\n");
  words->setLanguage("ua", "кіт\nм'ясо\nпес\n", "", "");
  auto clock = clock_;
  // The callback holds its own pointer to the clock, so it does not depend on the fixture object.
  // It moves the same clock that the service and the storage read.
  service_ = std::make_unique<server::game::GameService>(
      storage_, words, clock_, settings_, [clock](std::int64_t s) { clock->advance(s); }, identities_);
}

// Words add up over calls, so those of an earlier game stay allowed when a second game is
// prepared.
void ServiceTest::allowWords(const std::vector<std::string>& words) {
  allowed_.insert(allowed_.end(), words.begin(), words.end());
  restart();
}

// The envelope overwrites members of the same name in the fields, except "language", which a test
// may choose for itself. "accessToken" is left alone, which is how a signed-in request gets its
// token through.
Json ServiceTest::send(const std::string& device, Json fields) {
  fields["deviceModel"] = "test";
  fields["deviceUniqueIdentifier"] = device;
  fields["deviceName"] = "phone";
  fields["facebookId"] = "";
  if (!fields.contains("language")) fields["language"] = language_;
  fields["version"] = "1.0.0";
  fields["auth"] = "Basic dmVyZGFubzpzM2NyZXQ=";  // verdano:s3cret
  if (address_.empty()) return service_->handleMessage(fields);
  return service_->handle(verdano::transport::Request{"conn", address_, std::move(fields)});
}

// The id is read from a second request, the menu, and is 0 if that answer has none.
st::Id ServiceTest::newPlayer(const std::string& device, const std::string& name) {
  const Json a = send(device, {{"action", "setPlayerName"}, {"playerName", name}, {"newPlayer", "true"}});
  EXPECT_FALSE(a.contains("failed")) << a.dump();
  return send(device, {{"action", "loadInfo"}, {"ratingsLoaded", "true"}}).value("playerId", st::Id{0});
}

Json ServiceTest::saveForm(const rules::ProgressData& record, st::Id gameId) {
  auto r = record;
  r.game_id = static_cast<int32_t>(gameId);
  return server::game::saveFormFromRecord(r);
}

// The id is 0 for the first save, which asks for a new game; the answer's id then goes into all
// later saves. An upTo past the last record simply plays to the end.
st::Id ServiceTest::playUpTo(const PlayedGame& played, std::size_t upTo, const std::string& host,
                             const std::string& guest, bool hostFriend) {
  const auto& g = played.game;
  st::Id id = 0;
  for (std::size_t i = 1; i <= upTo && i < g.records.size(); ++i) {
    const std::string& device = g.movers[i - 1] == 1 ? host : guest;
    auto record = g.records[i];
    if (hostFriend) record.hostFriendsGame = "true";
    const Json a = send(device, saveForm(record, id));
    EXPECT_FALSE(a.contains("failed")) << "turn " << i << ": " << a.dump();
    // The ASSERT macros need a function returning void, so a refusal is reported above and the
    // loop is left by hand.
    if (a.contains("failed")) return id;
    if (i == 1) {
      id = a.value("game_id", st::Id{0});
      EXPECT_EQ(a.value("game", ""), "new");
      // The guest has to be in the game before the second turn is sent: by the invite code in a
      // friends' game, otherwise by asking for any game with the same rules.
      const Json joined = hostFriend
                              ? send(guest, {{"action", "joinFriendsGame"},
                                             {"code", std::to_string(a.value("invite_code", 0))}})
                              : send(guest, {{"action", "joinOrLoadGame"},
                                             {"gameRulesType", g.records[1].gameRulesType.value_or("fewWords")}});
      EXPECT_EQ(joined.value("game_id", st::Id{0}), id) << joined.dump();
    }
  }
  return id;
}

}  // namespace game_test
