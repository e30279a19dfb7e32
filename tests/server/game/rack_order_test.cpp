// A rack is a set of tiles: after the shuffle button every kind of turn must
// still be accepted, the order the player sent is the one stored and loaded
// again, and a rack that gains or changes a letter is refused in any order.
#include <algorithm>
#include <functional>
#include <sstream>

#include "game/record_json.h"
#include "main/request_log.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;
using rules::GameEngine;
using rules::ProgressData;

struct TurnKind {
  const char* name;
  // The mover's turn on the stored record, his rack shuffled first; nullopt
  // when this kind does not fit the game's state.
  std::function<std::optional<ProgressData>(const ProgressData& stored, const ProgressData& honestMove, int mover)> make;
};

// The stored record restored as the mover's device does, and his rack shuffled.
std::optional<ProgressData> shuffledTurn(const ProgressData& stored, int mover,
                                         const std::function<rules::TurnResult(GameEngine&)>& turn) {
  rules::SeededRandom random(static_cast<std::uint64_t>(mover) * 97);
  GameEngine e(rules::GameKind::Internet, "en", random);
  ProgressData pd = stored;
  pd.youArePlayer = mover;
  if (!e.StartGame(pd).problem.ok()) return std::nullopt;
  e.ShuffleUITiles();
  return turn(e).record;
}

const TurnKind kKinds[] = {
    {"a word",
     [](const ProgressData&, const ProgressData& honest, int mover) -> std::optional<ProgressData> {
       // The played move with the new rack in another order.
       auto r = honest;
       auto& rack = *r.tilesOnHands->find(mover - 1);
       std::rotate(rack.begin(), rack.begin() + 2, rack.end());
       return r;
     }},
    {"an exchange",
     [](const ProgressData& stored, const ProgressData&, int mover) {
       return shuffledTurn(stored, mover, [](GameEngine& e) {
         e.SetSwapState(1, true);
         e.SetSwapState(4, true);
         return e.ApplySwap();
       });
     }},
    {"a skip", [](const ProgressData& stored, const ProgressData&,
                  int mover) { return shuffledTurn(stored, mover, [](GameEngine& e) { return e.ConfirmSkip(); }); }},
    {"a give-up", [](const ProgressData& stored, const ProgressData&,
                     int mover) { return shuffledTurn(stored, mover, [](GameEngine& e) { return e.GiveUp(); }); }},
};

struct LetterChange {
  const char* name;
  std::function<bool(ProgressData&, int mover)> apply;  // false: does not fit
};

rules::TextList& moverRack(ProgressData& r, int mover) { return *r.tilesOnHands->find(mover - 1); }

const LetterChange kChanges[] = {
    {"a rack letter traded for another of the bag",
     [](ProgressData& r, int m) {
       auto& rack = moverRack(r, m);
       for (auto& l : *r.LettersFeed) {
         if (!l.empty() && l != rack.front()) {
           std::swap(l, rack.front());
           return true;
         }
       }
       return false;
     }},
    {"a joker from the bag for a rack letter",
     [](ProgressData& r, int m) {
       auto& rack = moverRack(r, m);
       const auto joker = std::find(r.LettersFeed->begin(), r.LettersFeed->end(), "*");
       if (joker == r.LettersFeed->end() || rack.front() == "*") return false;
       std::swap(*joker, rack.front());
       return true;
     }},
    {"a letter from nowhere",
     [](ProgressData& r, int m) {
       auto& l = moverRack(r, m).front();
       l = l == "Z" ? "Q" : "Z";
       return true;
     }},
    {"an eighth tile from the bag",
     [](ProgressData& r, int m) {
       if (r.LettersFeed->empty()) return false;
       moverRack(r, m).push_back(r.LettersFeed->back());
       r.LettersFeed->pop_back();
       return true;
     }},
    {"the opponent's rack reordered",
     [](ProgressData& r, int m) {
       auto& other = *r.tilesOnHands->find(2 - m);
       const auto before = other;
       std::reverse(other.begin(), other.end());
       return other != before;
     }},
};

class RackOrder : public ServiceTest {};

TEST_F(RackOrder, EveryTurnKindTakesAShuffledRackAndEveryLetterChangeIsRefused) {
  const auto played = playGame("fewWords", 21);
  const auto& records = played.game.records;
  std::size_t turn = 2;
  while (turn + 1 < records.size() &&
         (records[turn + 1].newTurnLetterIds->empty() || records[turn + 1].LettersFeed->size() < 8)) {
    ++turn;
  }
  ASSERT_LT(turn + 1, records.size());
  allowWords(played.words);
  const int mover = played.game.movers[turn];
  int pair = 0;
  for (const auto& kind : kKinds) {
    // A game of its own for each kind: its accepted save moves the game on.
    const std::string host = "host" + std::to_string(pair), guest = "guest" + std::to_string(pair++);
    newPlayer(host, "Ann");
    newPlayer(guest, "Bob");
    const st::Id id = playUpTo(played, turn, host, guest);
    ASSERT_FALSE(HasFailure());
    const std::string device = mover == 1 ? host : guest;
    const auto stored = server::game::recordFromJson(storage_->games().game(id)->record);
    ASSERT_TRUE(stored);
    const auto honest = kind.make(*stored, records[turn + 1], mover);
    ASSERT_TRUE(honest) << kind.name;

    for (const auto& change : kChanges) {
      auto forged = *honest;
      if (!change.apply(forged, mover)) continue;
      const Json a = send(device, saveForm(forged, id));
      EXPECT_EQ(a.value("reason", ""), "illegalTurn") << kind.name << ", " << change.name << ": " << a.dump();
    }
    EXPECT_EQ(storage_->games().game(id)->currentTurn, static_cast<int>(turn))
        << kind.name << ": nothing refused was kept";

    const Json ok = send(device, saveForm(*honest, id));
    EXPECT_FALSE(ok.contains("failed")) << kind.name << ": " << ok.dump();
    // Kept in the order sent: that is what the player sees after the next load.
    const auto kept = server::game::recordFromJson(storage_->games().game(id)->record);
    ASSERT_TRUE(kept);
    auto sent = *honest;
    EXPECT_EQ(kept->tilesOnHands->get(mover - 1), moverRack(sent, mover)) << kind.name;
    const Json loaded = send(device, {{"action", "loadGame"}, {"gameId", std::to_string(id)}});
    std::string joined;
    for (const auto& l : moverRack(sent, mover)) joined += (joined.empty() ? "" : ",") + l;
    EXPECT_EQ(loaded.value("player" + std::to_string(mover) + "_tiles", std::string("?")), joined) << kind.name;
  }
}

// The request log's line of a refused save names the refusal and the check
// that refused it, never what the save held (its words, letters, device).
TEST_F(RackOrder, ARefusedSaveIsLoggedByItsCodesAlone) {
  const auto played = playGame("fewWords", 21);
  allowWords(played.words);
  newPlayer("host", "Ann");
  newPlayer("guest", "Bob");
  const st::Id id = playUpTo(played, 3, "host", "guest");
  ASSERT_FALSE(HasFailure());
  const int mover = played.game.movers[3];
  auto forged = played.game.records[4];
  auto& rack = moverRack(forged, mover);
  ASSERT_FALSE(rack.empty());
  rack.front() = rack.front() == "Z" ? "Q" : "Z";  // a letter from nowhere

  Json message = saveForm(forged, id);
  message["deviceUniqueIdentifier"] = mover == 1 ? "host" : "guest";
  message["language"] = "en";
  message["auth"] = "Basic dmVyZGFubzpzM2NyZXQ=";
  std::ostringstream out;
  verdano::server::Logger logger(out, verdano::transport::LogLevel::Info);
  verdano::server::RequestLog log(std::shared_ptr<verdano::transport::MessageHandler>(service_.get(), [](auto*) {}),
                                  logger);
  const Json answer = log.handle({"conn-1", "127.0.0.1", message});
  EXPECT_EQ(answer.value("reason", ""), "illegalTurn") << answer.dump();
  EXPECT_EQ(answer.value("check", ""), "lettersNotConserved") << answer.dump();
  EXPECT_FALSE(answer.value("detail", "").empty()) << "the player is told why";

  const std::string line = out.str();
  EXPECT_NE(line.find("action=saveGame"), std::string::npos) << line;
  EXPECT_NE(line.find(" failed:illegalTurn check=lettersNotConserved "), std::string::npos) << line;
  EXPECT_EQ(line.find(answer.value("detail", "?")), std::string::npos) << line;
  for (const std::string& content : {played.game.records[4].lastTurnWords.value_or("?"), std::string("host"),
                                     std::string("guest"), message.value("lettersFeed", "?").substr(0, 5)}) {
    EXPECT_EQ(line.find(content), std::string::npos) << content << " in " << line;
  }
}

}  // namespace
}  // namespace game_test
