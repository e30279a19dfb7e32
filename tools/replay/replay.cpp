// verdano-replay --rules fewWords|oneLine --seed N [--language en]
// Writes one JSON object to stdout:
//   rulesType, language, words (every word the game forms, lower case),
//   turns: [{seat, form}]  the save form of each turn in order (game_id "0"),
//   giveUp: {afterTurn, seat, form}  a give-up instead of turn afterTurn + 1,
//   cheats: {afterTurn, seat, forms: [{name, form}]}  forged versions of turn afterTurn + 1.
// The peers of the protocol tests replay these forms and need no rules of their own.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "game/save_form.h"
#include "game/text_checks.h"
#include "rules/game_engine.h"
#include "rules/random_source.h"
#include "rules/self_play.h"
#include "rules/turn_check.h"

namespace {

using Json = verdano::transport::Json;
using rules::ProgressData;

int usage() {
  std::cerr << "usage: verdano-replay --rules fewWords|oneLine --seed N [--language en]\n";
  return 2;
}

Json formOf(const ProgressData& r) { return server::game::saveFormFromRecord(r); }

}  // namespace

int main(int argc, char** argv) {
  rules::SelfPlayOptions o;
  o.kind = rules::GameKind::Internet;
  o.giveUpPerMille = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--rules") o.gameRulesType = v;
    else if (k == "--seed") o.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (k == "--language") o.language = v;
    else return usage();
  }
  if (argc % 2 == 0 || (o.gameRulesType != "fewWords" && o.gameRulesType != "oneLine")) return usage();
  const auto game = rules::playRandomGame(o);
  const auto& rec = game.records;
  Json out = Json::object();
  out["rulesType"] = o.gameRulesType;
  out["language"] = o.language;
  out["ended"] = game.ended;
  Json words = Json::array();
  Json turns = Json::array();
  for (std::size_t i = 1; i < rec.size(); ++i) {
    const rules::TurnContext ctx{rules::GameKind::Internet, game.movers[i - 1], o.language, o.gameRulesType};
    const auto v = i == 1 ? rules::checkOpeningTurn(rec[i], ctx) : rules::checkTurn(rec[i - 1], rec[i], ctx);
    if (!v.ok()) {
      std::cerr << "verdano-replay: turn " << i << " does not check: " << rules::describe(v.reason) << "\n";
      return 1;
    }
    for (const auto& w : v.words) words.push_back(server::game::lowerWord(w));
    turns.push_back(Json{{"seat", game.movers[i - 1]}, {"form", formOf(rec[i])}});
  }
  out["words"] = std::move(words);
  out["turns"] = std::move(turns);

  // A give-up by the player of turn 4, from the record after turn 3.
  if (rec.size() > 4) {
    const int seat = game.movers[3];
    auto before = rec[3];
    before.youArePlayer = seat;
    rules::SeededRandom random(o.seed);
    rules::GameEngine engine(rules::GameKind::Internet, o.language, random);
    if (engine.StartGame(before).problem.ok()) {
      const auto result = engine.GiveUp();
      if (result.record) out["giveUp"] = Json{{"afterTurn", 3}, {"seat", seat}, {"form", formOf(*result.record)}};
    }
  }

  // Cheats on the first later turn that lays tiles.
  std::size_t t = 2;
  while (t + 1 < rec.size() && rec[t + 1].newTurnLetterIds->empty()) ++t;
  if (t + 1 < rec.size()) {
    const int seat = game.movers[t];
    const auto& honest = rec[t + 1];
    struct Cheat {
      const char* name;
      std::function<void(ProgressData&)> change;
    };
    const Cheat cheats[] = {
        {"more points", [&](ProgressData& r) { r.scores->set(seat - 1, r.scores->get(seat - 1) + 10); }},
        {"earlier tile changed",
         [](ProgressData& r) {
           for (int c = 0; c < 225; ++c) {
             auto* cell = r.boardData->find(c);
             if (cell && !cell->empty()) {
               *cell = *cell == "E" ? "A" : "E";
               return;
             }
           }
         }},
        {"extra letter on the rack", [&](ProgressData& r) { r.tilesOnHands->find(seat - 1)->push_back("Q"); }},
        {"letters taken from the bag",
         [](ProgressData& r) {
           if (r.LettersFeed->size() > 2) r.LettersFeed->resize(r.LettersFeed->size() - 2);
         }},
        {"counter changed", [](ProgressData& r) { r.noWordsTurnsCount += 1; }},
        {"turn kept", [&](ProgressData& r) { r.currentPlayer = seat; }},
    };
    Json forms = Json::array();
    for (const auto& c : cheats) {
      auto forged = honest;
      c.change(forged);
      if (!(forged == honest)) forms.push_back(Json{{"name", c.name}, {"form", formOf(forged)}});
    }
    out["cheats"] = Json{{"afterTurn", t}, {"seat", seat}, {"forms", std::move(forms)}};
  }
  std::cout << out.dump() << "\n";
  return 0;
}
