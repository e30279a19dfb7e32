// The server is the judge: every kind of cheat in a save is refused with a
// reason and changes nothing; the honest save still goes through after.
#include <algorithm>
#include <functional>
#include <random>

#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;
using rules::ProgressData;

// Seats count from 1 while scores and racks are indexed from 0, so the mover's own entry is mover
// - 1 and the opponent's is 2 - mover: for mover 2 these are 1 and 0.
struct Cheat {
  const char* name;
  std::function<void(ProgressData&, int mover)> change;
};

// Hands f the stored text itself, so its edit lands in the record. On an empty board f is not
// called and the record stays equal, which makes the refusal test skip the cheat.
void firstBoardTile(ProgressData& r, const std::function<void(std::string&)>& f) {
  for (int cell = 0; cell < 225; ++cell) {
    std::string* text = r.boardData->find(cell);
    if (text != nullptr && !text->empty()) {
      f(*text);
      return;
    }
  }
}

// Each entry bends one kind of thing in an honest record. A changed tile becomes A if it was E and
// E otherwise, so it always differs from what stood there.
const Cheat kCheats[] = {
    {"more points", [](ProgressData& r, int m) { r.scores->set(m - 1, r.scores->get(m - 1) + 5); }},
    {"opponent's score lowered", [](ProgressData& r, int m) { r.scores->set(2 - m, r.scores->get(2 - m) - 1); }},
    {"earlier tile changed",
     [](ProgressData& r, int) { firstBoardTile(r, [](std::string& t) { t = t == "E" ? "A" : "E"; }); }},
    {"earlier tile removed", [](ProgressData& r, int) { firstBoardTile(r, [](std::string& t) { t.clear(); }); }},
    {"extra letter on the rack", [](ProgressData& r, int m) { r.tilesOnHands->find(m - 1)->push_back("Q"); }},
    {"best letters from the bag",
     [](ProgressData& r, int m) {
       // Trades the rack's last tile for the first bag letter that differs. Both sizes and the
       // letters in play as a whole stay the same, so counting tiles does not show this cheat.
       auto& rack = *r.tilesOnHands->find(m - 1);
       auto& feed = *r.LettersFeed;
       for (auto& l : feed) {
         if (!l.empty() && !rack.empty() && l != rack.back()) {
           std::swap(l, rack.back());
           return;
         }
       }
     }},
    {"opponent's rack changed",
     [](ProgressData& r, int m) {
       auto& rack = *r.tilesOnHands->find(2 - m);
       if (!rack.empty()) rack[0] = rack[0] == "Z" ? "Q" : "Z";
     }},
    {"skip counter", [](ProgressData& r, int) { r.skipCount += 1; }},
    {"same player again", [](ProgressData& r, int m) { r.currentPlayer = m; }},
    {"game marked complete", [](ProgressData& r, int) { r.justCompletedPlay = true; }},
    {"letters vanish from the bag",
     [](ProgressData& r, int) {
       // The size check keeps the subtraction from wrapping below zero. setUpGame picks a next
       // record with more than four letters, so the cheat applies there: 5 would become 3.
       if (r.LettersFeed->size() > 2) r.LettersFeed->resize(r.LettersFeed->size() - 2);
     }},
};

// Holds a game stored up to turn_, with record turn_ + 1 as the honest next save and mover_ as the
// seat that sends it. Tests call setUpGame themselves, as some need no stored game.
class FairPlay : public ServiceTest {
 protected:
  // A game at a turn after which the next save lays tiles on a board that has some.
  void setUpGame() {
    played_ = playGame("fewWords", 21);
    const auto& r = played_.game.records;
    // Looks one record ahead: turn_ is the last turn to be stored, and the record after it must
    // lay tiles and still leave more than four letters in the bag.
    for (turn_ = 2; turn_ + 1 < r.size(); ++turn_) {
      if (!r[turn_ + 1].newTurnLetterIds->empty() && r[turn_ + 1].LettersFeed->size() > 4) break;
    }
    // When no turn fits, the loop ends with turn_ + 1 equal to the size, where there is no next
    // record to send.
    ASSERT_LT(turn_ + 1, r.size());
    // Must come before the game is played into the service: the words are random, and a save with
    // an unlisted word is refused.
    allowWords(played_.words);
    newPlayer("host", "Ann");
    newPlayer("guest", "Bob");
    // Registered but in neither seat, so the refusal is notYourGame and not noPlayer.
    newPlayer("stranger", "Eve");
    id_ = playUpTo(played_, turn_, "host", "guest");
    // movers[n] is the seat that makes record n + 1.
    mover_ = played_.game.movers[turn_];
  }
  std::string device(int seat) const { return seat == 1 ? "host" : "guest"; }

  PlayedGame played_;
  std::size_t turn_ = 0;
  int mover_ = 0;
  st::Id id_ = 0;
};

TEST_F(FairPlay, EveryCheatIsRefusedAndChangesNothing) {
  setUpGame();
  const auto before = *storage_->games().game(id_);
  const auto& honest = played_.game.records[turn_ + 1];
  for (const auto& cheat : kCheats) {
    // Also with the mover's rack shuffled: its order hides no cheat.
    for (const bool shuffled : {false, true}) {
      auto forged = honest;
      if (shuffled) {
        auto& rack = *forged.tilesOnHands->find(mover_ - 1);
        std::reverse(rack.begin(), rack.end());
      }
      // Taken after the reversal, so the comparison below sees the cheat alone.
      const auto unchanged = forged;
      cheat.change(forged, mover_);
      if (forged == unchanged) continue;  // the cheat does not apply to this turn
      const Json a = send(device(mover_), saveForm(forged, id_));
      EXPECT_EQ(a.value("reason", ""), "illegalTurn") << cheat.name << (shuffled ? ", shuffled" : "") << ": " << a.dump();
      EXPECT_FALSE(a.value("detail", "").empty()) << cheat.name;
    }
  }
  const auto after = *storage_->games().game(id_);
  EXPECT_EQ(after.currentTurn, before.currentTurn);
  EXPECT_EQ(after.record, before.record);
  EXPECT_EQ(after.score1, before.score1);
  EXPECT_EQ(storage_->games().turnsOf(id_).size(), turn_);
  // The unforged record goes last: its success shows that the refusals came from the cheats and
  // left the game playable.
  const Json ok = send(device(mover_), saveForm(honest, id_));
  EXPECT_FALSE(ok.contains("failed")) << ok.dump();
  EXPECT_EQ(ok["currentTurn"], static_cast<int>(turn_ + 1));
}

TEST_F(FairPlay, WrongSenderAndBrokenFormsAreRefused) {
  setUpGame();
  const auto& honest = played_.game.records[turn_ + 1];
  struct Case {
    const char* name;
    std::string device;
    std::function<void(Json&)> change;
    const char* reason;
  };
  // The seats are 1 and 2, so 3 - mover_ is the other one. The id 12x has to be refused as a
  // whole, not read as 12.
  const Case cases[] = {
      {"not his turn", device(3 - mover_), [](Json&) {}, "notYourTurn"},
      {"not his game", "stranger", [](Json&) {}, "notYourGame"},
      {"device without player", "nobody", [](Json&) {}, "noPlayer"},
      {"no such game", device(mover_), [](Json& f) { f["game_id"] = "999999"; }, "noSuchGame"},
      {"game id not a number", device(mover_), [](Json& f) { f["game_id"] = "12x"; }, "badRequest"},
      {"missing cell", device(mover_), [](Json& f) { f.erase("boardCell_17"); }, "illegalTurn"},
      {"cell of a number", device(mover_), [](Json& f) { f["boardCell_3"] = 5; }, "illegalTurn"},
      {"score not a number", device(mover_), [](Json& f) { f["scores_0"] = "ten"; }, "illegalTurn"},
      {"cell too long", device(mover_), [](Json& f) { f["boardCell_0"] = std::string(40, 'A'); }, "illegalTurn"},
      {"other variant", device(mover_), [](Json& f) { f["gameRulesType"] = "oneLine"; }, "illegalTurn"},
      {"unknown variant", device(mover_), [](Json& f) { f["gameRulesType"] = "anything"; }, "illegalTurn"},
      {"three players", device(mover_), [](Json& f) { f["playersCount"] = "3"; }, "illegalTurn"},
  };
  for (const auto& c : cases) {
    Json form = saveForm(honest, id_);
    c.change(form);
    const Json a = send(c.device, form);
    EXPECT_EQ(a.value("reason", ""), c.reason) << c.name << ": " << a.dump();
  }
  EXPECT_EQ(storage_->games().game(id_)->currentTurn, static_cast<int>(turn_));
}

TEST_F(FairPlay, WordsOutsideTheListAreRefused) {
  const auto played = playGame("fewWords", 21);
  newPlayer("host", "Ann");  // the list knows none of the random words
  const Json a = send("host", saveForm(played.game.records[1], 0));
  // With no tiles laid there is no word to look up, so this refusal could not occur.
  if (played.game.records[1].newTurnLetterIds->empty()) GTEST_SKIP() << "the first turn laid no word";
  EXPECT_EQ(a.value("reason", ""), "unknownWords") << a.dump();
  EXPECT_FALSE(a.value("detail", "").empty());
  EXPECT_TRUE(storage_->games().gamesOfPlayer(storage_->players().playerByDevice("host")->id, 10).empty());
}

TEST_F(FairPlay, AnOpeningTurnThatIsNotLegalCreatesNoGame) {
  const auto played = playGame("fewWords", 21);
  allowWords(played.words);
  newPlayer("host", "Ann");
  auto forged = played.game.records[1];
  forged.scores->set(0, forged.scores->get(0) + 30);
  EXPECT_EQ(send("host", saveForm(forged, 0)).value("reason", ""), "illegalTurn");
  // Starts again from the honest record, or the raised score would still be there to cause the
  // refusal.
  forged = played.game.records[1];
  forged.currentPlayer = 1;
  EXPECT_EQ(send("host", saveForm(forged, 0)).value("reason", ""), "illegalTurn");
  EXPECT_TRUE(storage_->games().gamesOfPlayer(storage_->players().playerByDevice("host")->id, 10).empty());
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// Seeded random damage to a real save form: whatever arrives, the service
// answers a "saveGame" object, and the stored game moves only on an accepted save.
TEST_F(FairPlay, RandomlyDamagedSavesNeverBreakTheGame) {
  setUpGame();
  const Json honest = saveForm(played_.game.records[turn_ + 1], id_);
  std::vector<std::string> keys;
  for (const auto& [k, v] : honest.items()) keys.push_back(k);
  std::mt19937 random(7);
  // With the fixed seed, taking the remainder gives the same picks under every standard library,
  // which a standard distribution does not promise. n must not be zero.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Among these are one past the 32-bit maximum, more digits than 64 bits can hold, bytes that are
  // not UTF-8, overlong text and JSON types other than strings.
  const Json values[] = {"",
                         "0",
                         "-1",
                         "2147483648",
                         "99999999999999999999",
                         "A",
                         "Ё",
                         "true",
                         "\xff\xfe",
                         std::string(3000, 'E'),
                         ",,,,",
                         "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q",
                         7,
                         nullptr,
                         Json::array({"A"}),
                         Json::object()};
  int turn = static_cast<int>(turn_);
  for (int run = 0; run < 400; ++run) {
    Json form = honest;
    for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
      const std::string& key = keys[pick(keys.size())];
      // Keeps the request a save, as the answer check below demands. The edit is used up all the
      // same, so a run may send the honest form untouched.
      if (key == "action") continue;
      if (pick(5) == 0) form.erase(key);
      else form[key] = values[pick(std::size(values))];
    }
    Json a;
    ASSERT_NO_THROW(a = send(device(mover_), form)) << form.dump().substr(0, 200);
    ASSERT_EQ(a.value("action", ""), "saveGame") << a.dump();
    const int now = storage_->games().game(id_)->currentTurn;
    if (a.contains("failed")) {
      EXPECT_EQ(now, turn) << a.dump();
    } else {
      // An accepted save may leave this game where it was, so only the upper bound is checked.
      // turn then follows the game, and later refusals are measured against the new state.
      EXPECT_LE(now, turn + 1);
      turn = now;
    }
  }
  // However the run went, the game still reads and loads.
  EXPECT_FALSE(send("host", {{"action", "loadGame"}, {"gameId", std::to_string(id_)}}).contains("failed"));
}

}  // namespace
}  // namespace game_test
