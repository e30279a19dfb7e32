// verdano-bot: the computer player on the command line. Reads a position as
// JSON on standard input and prints the best moves, or counts the one-line
// placements. See --help and docs/ai.md.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "ai/few_words_search.h"
#include "ai/one_line_generator.h"
#include "ai/player.h"
#include "ai/rules_bridge.h"
#include "rules/letter_sets.h"

namespace {

// --help prints this text as it stands. The defaults it quotes, 5 moves and seed 1, are set
// separately at the top of main, so a change there has to be repeated here.
constexpr const char* kHelp =
    R"(usage: verdano-bot best [-n N] [--level weak|medium|strong] [--seed S] [--graphs DIR] < position.json
       verdano-bot count [--graphs DIR] < position.json
       verdano-bot --help

Reads one position as JSON on standard input:
  {"language": "en",            "en", "ru" or "ua"
   "variant": "oneLine",        "oneLine" or "fewWords"
   "cells": ["", ..., "A", ...], 225 cells, row by row from the top left:
                                "" a free cell, an upper-case letter a tile
                                scoring its letter, a lower-case one a joker
                                (scores 0) standing for that letter
   "rack": ["A", "*", ...],      up to seven tiles, "*" a joker
   "unseen": ["E", ...]}         optional: tiles in the bag and the other racks

best   prints the N best moves (default 5), best first, one JSON object a line:
       {"score": 24, "direction": "across", "cells": [112, 113],
        "letters": ["C", "A"], "jokers": [false, false], "words": ["CA"]}
       --level picks as that level would (its first move, then the others
       in its order); --seed makes weak and medium repeatable (default 1).
count  prints {"placements": N, "milliseconds": T}: every legal one-line
       placement of the rack (distinct cells, letters and jokers) and the
       time the generation took.

Every move printed has passed the rules engine's move check with the score
shown. In "fewWords" the strong level's first line is the best move over
several lines ("direction": "lines" when its tiles are not in one line),
the others follow from the one-line moves. The unseen tiles are read and
checked but not used (the game's own seats play the end of the bag out).
--graphs DIR: the folder of <lang>.dawg files (default: the build's).
Exit codes: 0 done, 1 bad input or missing graph, 2 bad arguments.
)";

// Writes to standard error, so standard output carries nothing but results and help, and hands the
// code back so that a check can end main with one return. Bad input takes the default 1; the
// argument loop passes 2.
int fail(const std::string& why, int code = 1) {
  std::cerr << "verdano-bot: " << why << "\n";
  return code;
}

}  // namespace

// Works in stages: arguments, position, word graph, then count or best. Each check returns before
// a result is printed, so a run that fails one leaves standard output empty.
int main(int argc, char** argv) {
  std::string command;
  std::string graphs = VERDANO_AI_GRAPHS;
  std::string levelName = "strong";
  int count = 5;
  uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option of its own. For "best -n 3", i goes from 2 to 3 here; for "best -n" nothing is left
    // and the result is null.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    } else if (a == "-n") {
      const char* v = value();
      // The null test has to come first, as atoi may not be given null. Text without a leading
      // number gives 0 and is refused together with zero and negative counts.
      if (!v || (count = std::atoi(v)) <= 0) return fail("-n needs a positive number", 2);
    } else if (a == "--level") {
      const char* v = value();
      if (!v || !ai::levelFromName(v)) return fail("--level is weak, medium or strong", 2);
      levelName = v;
    } else if (a == "--seed") {
      const char* v = value();
      if (!v) return fail("--seed needs a number", 2);
      seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--graphs") {
      const char* v = value();
      if (!v) return fail("--graphs needs a folder", 2);
      graphs = v;
    } else if (command.empty() && (a == "best" || a == "count")) {
      // Taken only while no command is set, so a second "best" or "count" ends up as an unknown
      // argument.
      command = a;
    } else {
      return fail("unknown argument " + a + " (see --help)", 2);
    }
  }
  if (command.empty()) return fail("say best or count (see --help)", 2);

  nlohmann::json in;
  try {
    // Reads up to the end of the input before parsing; empty input makes parse throw and is
    // reported like any other malformed JSON.
    const std::string text(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>{});
    in = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return fail(std::string("the position is not JSON: ") + e.what());
  }
  // Has to precede the value() calls below, which throw on anything but an object.
  if (!in.is_object()) return fail("the position must be a JSON object");
  const std::string lang = in.value("language", "");
  if (lang != "en" && lang != "ru" && lang != "ua") return fail("\"language\" must be \"en\", \"ru\" or \"ua\"");
  const std::string variant = in.value("variant", "oneLine");
  if (variant != "oneLine" && variant != "fewWords") return fail("\"variant\" must be \"oneLine\" or \"fewWords\"");
  const ai::LetterCodes codes(lang);

  rules::Board board;
  const auto cells = in.find("cells");
  if (cells == in.end() || !cells->is_array() || cells->size() != rules::kCellCount) {
    return fail("\"cells\" must be an array of 225 texts");
  }
  for (int32_t i = 0; i < rules::kCellCount; ++i) {
    const auto& c = (*cells)[static_cast<std::size_t>(i)];
    if (!c.is_string()) return fail("cell " + std::to_string(i) + " is not a text");
    const std::string text = c.get<std::string>();
    if (text.empty()) continue;
    const auto code = codes.codeOf(text);
    if (!code) return fail("cell " + std::to_string(i) + ": \"" + text + "\" is not a letter of " + lang);
    // The code gives back the letter as a plain tile writes it, and a difference from the input
    // marks the joker: "A" equals its letter and scores, "a" differs from "A" and is placed as an
    // A worth 0.
    const bool joker = text != codes.letter(*code);
    board.place(i, rules::BoardTile{codes.letter(*code), joker ? 0 : codes.score(*code), true, -1});
  }
  rules::Rack rack;
  const auto rackJson = in.find("rack");
  if (rackJson == in.end() || !rackJson->is_array() || rackJson->size() > rules::kRackSize) {
    return fail("\"rack\" must be an array of at most seven tiles");
  }
  // Marks every slot first; the loop below overwrites just the slots that were given. With three
  // tiles in the input, the slots after them stay finished.
  for (auto& t : rack.tiles) t.finished = true;
  for (std::size_t i = 0; i < rackJson->size(); ++i) {
    const auto& t = (*rackJson)[i];
    if (!t.is_string()) return fail("rack tile " + std::to_string(i) + " is not a text");
    std::string text = t.get<std::string>();
    if (text != rules::kJoker) {
      const auto code = codes.codeOf(text);
      if (!code) return fail("rack tile \"" + text + "\" is not a letter of " + lang);
      // Stores the letter's plain form, so case means nothing on the rack: "a" becomes the tile
      // "A", and only the joker sign makes a joker.
      text = codes.letter(*code);
    }
    rack.tiles[i] = rules::RackTile{text, false, std::nullopt, false};
  }
  if (const auto unseen = in.find("unseen"); unseen != in.end()) {
    if (!unseen->is_array()) return fail("\"unseen\" must be an array of tiles");
    for (const auto& t : *unseen) {
      if (!t.is_string() || (t.get<std::string>() != rules::kJoker && !codes.codeOf(t.get<std::string>()))) {
        return fail("\"unseen\" holds something that is not a tile of " + lang);
      }
    }
  }

  std::string error;
  const auto graph = ai::sharedGraph(ai::graphPath(graphs, lang), &error);
  if (!graph) return fail("no word graph: " + error);
  // Unlike the main graph, failing to load this one does not end the run: the player below is then
  // handed a null pointer.
  const auto common = ai::sharedGraph(ai::commonWordsPath(graphs, lang), &error);

  const auto position = ai::positionOf(board, codes);
  const auto rackCounts = ai::rackOf(rack, codes);
  if (command == "count") {
    // Counts the moves without keeping them, so the time measured is not spent on storing them.
    struct Count final : ai::MoveSink {
      std::size_t n = 0;
      void add(const ai::Move&) override { ++n; }
    } sink;
    ai::OneLineGenerator generator(*graph, codes);
    // Started after the graph is loaded and the generator built, so neither is part of the time
    // printed.
    const auto started = std::chrono::steady_clock::now();
    generator.generate(position, rackCounts, sink);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::cout << nlohmann::json{{"placements", sink.n}, {"milliseconds", ms}}.dump() << "\n";
    return 0;
  }

  const ai::Player player(*graph, codes, common.get());
  // Safe to dereference: --level accepts only names that levelFromName knows.
  const auto level = *ai::levelFromName(levelName);
  std::vector<ai::FewWordsMove> order;
  // The result goes in first, ahead of the one-line moves; in the other cases the list starts
  // empty.
  if (variant == "fewWords" && level == ai::Level::Strong) {
    ai::FewWordsSearch search(*graph, codes);
    if (auto best = search.best(position, rackCounts)) order.push_back(std::move(*best));
  }
  for (const auto& m : player.preference(ai::allMoves(*graph, codes, position, rackCounts), level, seed)) {
    auto tiles = ai::newTiles(m);
    // The sizes are compared first because std::equal with three iterators reads as many tiles
    // from the second range as the first one has.
    if (!order.empty() && order.front().tiles.size() == tiles.size() &&
        std::equal(tiles.begin(), tiles.end(), order.front().tiles.begin(), [](const auto& a, const auto& b) {
          return a.cell == b.cell && a.letter == b.letter && a.joker == b.joker;
        })) {
      continue;  // the several-lines search found this one-line move
    }
    order.push_back({std::move(tiles), m.score});
  }
  int printed = 0;
  for (const auto& m : order) {
    // Counts printed moves, not candidates: with -n 5 and one move refused, the sixth candidate is
    // tried as well.
    if (printed == count) break;
    const auto verdict = ai::checkWithEngine(board, rack, m.tiles, variant, *graph, codes);
    // A legal move whose score differs from the engine's is left out too, so the score printed is
    // one both agree on.
    if (!verdict.accepted || verdict.score != m.score) {
      std::cerr << "verdano-bot: a generated move was refused and left out: "
                << (verdict.accepted ? "engine score " + std::to_string(verdict.score) : verdict.problem) << "\n";
      continue;
    }
    const auto line = ai::oneLineForm(m, position);
    nlohmann::json out{{"score", m.score}, {"direction", !line ? "lines" : line->down ? "down" : "across"}};
    // The three arrays run in parallel: entry k of each describes the same tile, and for a joker
    // the letter is the one it stands for.
    out["cells"] = nlohmann::json::array();
    out["letters"] = nlohmann::json::array();
    out["jokers"] = nlohmann::json::array();
    for (const auto& t : m.tiles) {
      out["cells"].push_back(t.cell);
      out["letters"].push_back(codes.letter(t.letter));
      out["jokers"].push_back(t.joker);
    }
    out["words"] = verdict.words;
    std::cout << out.dump() << "\n";
    ++printed;
  }
  // Not a failure: the note goes to standard error, standard output stays empty and the exit code
  // is still 0.
  if (printed == 0) std::cerr << "verdano-bot: no legal placement for this rack (exchange or skip)\n";
  return 0;
}
