/*
 * Turns a word list into a compact letter-coded index once, then searches boards against it. The
 * constructor stores each word as a run of codes with a 64-bit letter mask. find works out cross
 * checks for the free cells and the letter supply of each line, drops words by mask, then by
 * letter counts, then by position, and lays the survivors on a scratch board for rules::PreApply.
 * hasWord uses the same encode and keyOf as the constructor, so lookups match the stored keys. A
 * search changes no member, so one finder serves a whole game.
 */
#include "support/move_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "rules/letter_sets.h"
#include "rules/move_check.h"
#include "text/utf8.h"

namespace test_support {
namespace {

constexpr int kSide = rules::kBoardSide;
// Marks a free cell. kNoCode - 1 marks an occupied cell whose tile matches no word letter; both
// lie above the real codes, so a test against the set size filters them out.
constexpr uint8_t kNoCode = 0xFF;

// Decodes one UTF-8 code point at text[pos]; advances pos. Malformed bytes
// come back as themselves so that they match no letter.
// Lower case for the letters of the three tile sets.
char32_t lowerOf(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 32;
  // The main Cyrillic capitals sit 0x20 below their small letters and the extended ones 0x50, so Ї
  // U+0407 becomes U+0457. Ґ U+0490 pairs with the very next code point and needs its own line.
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp == 0x490) return 0x491;
  return cp;
}

// A code past 63 gets no bit, because shifting a 64-bit value that far is undefined.
uint64_t bitOf(uint8_t code) { return code < 64 ? (uint64_t{1} << code) : 0; }

}  // namespace

// The letter tables must be filled before the words, since encode reads codeOf_. A code is the
// letter's index in both letters_ and scores_, so the two grow together.
MoveFinder::MoveFinder(std::string_view language, const std::vector<std::string>& words) {
  for (const auto& row : rules::letterSetFor(language)) {
    if (row.letter == rules::kJoker) continue;
    letters_.emplace_back(row.letter);
    scores_.push_back(row.score);
    std::size_t p = 0;
    codeOf_.emplace(lowerOf(text::nextCodePoint(row.letter, p)), static_cast<Code>(letters_.size() - 1));
  }
  masks_.reserve(words.size());
  offsets_.reserve(words.size() + 1);
  known_.reserve(words.size());
  for (const auto& w : words) {
    auto codes = encode(w);
    // One-letter words and words longer than a board line can't be laid, so they are left out of
    // the index.
    if (!codes || codes->size() < 2 || codes->size() > static_cast<std::size_t>(kSide)) continue;
    // Case is already folded here, so "Cat" and "cat" give one key and the second is dropped;
    // size() therefore counts distinct words.
    if (!known_.insert(keyOf(*codes)).second) continue;
    uint64_t mask = 0;
    for (Code c : *codes) mask |= bitOf(c);
    codes_.insert(codes_.end(), codes->begin(), codes->end());
    offsets_.push_back(static_cast<uint32_t>(codes_.size()));
    masks_.push_back(mask);
  }
}

// Takes LF and CRLF line ends and skips empty lines. For "at\r\ncat" the last line has no newline,
// so end becomes the text's size and start then passes it, which ends the loop.
MoveFinder MoveFinder::fromListText(std::string_view language, std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) words.emplace_back(line);
    start = end + 1;
  }
  return MoveFinder(language, words);
}

// One unknown letter fails the whole word, and that includes the joker, which has no code. An
// empty word gives an empty list, not nullopt.
std::optional<std::vector<MoveFinder::Code>> MoveFinder::encode(std::string_view word) const {
  std::vector<Code> codes;
  std::size_t pos = 0;
  while (pos < word.size()) {
    const auto found = codeOf_.find(lowerOf(text::nextCodePoint(word, pos)));
    if (found == codeOf_.end()) return std::nullopt;
    codes.push_back(found->second);
  }
  return codes;
}

// The string is built by length, not as a C string, because code 0 is a real letter and would
// otherwise cut the key short.
std::string MoveFinder::keyOf(const std::vector<Code>& codes) const { return std::string(codes.begin(), codes.end()); }

bool MoveFinder::hasWord(std::string_view word) const {
  const auto codes = encode(word);
  return codes && known_.count(keyOf(*codes)) > 0;
}

std::optional<FoundMove> MoveFinder::find(const rules::Board& board, const rules::Rack& rack,
                                          std::string_view gameRulesType, MoveChoice choice) const {
  const std::size_t setSize = letters_.size();
  // What stands on each cell: a letter code, kNoCode for a free cell.
  std::array<Code, rules::kCellCount> onCell{};
  std::array<bool, rules::kCellCount> occupied{};
  bool firstMove = true;
  for (int32_t i = 0; i < rules::kCellCount; ++i) {
    const auto& s = board.BoardSlots[static_cast<std::size_t>(i)];
    occupied[static_cast<std::size_t>(i)] = !s.free;
    onCell[static_cast<std::size_t>(i)] = kNoCode;
    if (s.completed) firstMove = false;
    if (!s.free && s.tile) {
      // A tile whose letter is outside the set matches no word letter.
      const auto c = encode(s.tile->letter);
      onCell[static_cast<std::size_t>(i)] = c && c->size() == 1 ? c->front() : kNoCode - 1;
    } else if (!s.free) {
      onCell[static_cast<std::size_t>(i)] = kNoCode - 1;
    }
  }

  // The rack: slots per letter, and the jokers.
  std::vector<std::vector<int32_t>> slotsOf(setSize);
  std::vector<int32_t> jokerSlots;
  int32_t inHand = 0;
  for (std::size_t i = 0; i < rack.tiles.size(); ++i) {
    const auto& t = rack.tiles[i];
    if (!t.shown() || t.letter.empty()) continue;
    // Counted before the letter is looked up, so a tile outside the set still adds to the tiles
    // left in hand that PreApply is given.
    ++inHand;
    if (t.letter == rules::kJoker) {
      jokerSlots.push_back(static_cast<int32_t>(i));
      continue;
    }
    const auto c = encode(t.letter);
    if (c && c->size() == 1) slotsOf[c->front()].push_back(static_cast<int32_t>(i));
  }
  const int32_t jokers = static_cast<int32_t>(jokerSlots.size());
  if (inHand == 0) return std::nullopt;

  // Cross checks: for a free cell and a line direction, which letters make
  // the perpendicular word a list word (all when nothing touches it).
  struct Cross {
    uint64_t allowed = ~uint64_t{0};
    bool touches = false;
  };
  std::array<std::array<Cross, 2>, rules::kCellCount> cross{};
  auto isOcc = [&](int r, int c) {
    return r >= 0 && r < kSide && c >= 0 && c < kSide && occupied[static_cast<std::size_t>(r * kSide + c)];
  };
  for (int32_t cell = 0; cell < rules::kCellCount; ++cell) {
    if (occupied[static_cast<std::size_t>(cell)]) continue;
    const int r = cell / kSide;
    const int c = cell % kSide;
    for (int dir = 0; dir < 2; ++dir) {
      // dir 0: the line runs across, the cross word runs down; dir 1 the reverse.
      const int dr = dir == 0 ? 1 : 0;
      const int dc = dir == 0 ? 0 : 1;
      // With no neighbour across the line, the cell keeps the default Cross: all letters allowed
      // and no anchor.
      if (!isOcc(r - dr, c - dc) && !isOcc(r + dr, c + dc)) continue;
      int br = r, bc = c;
      while (isOcc(br - dr, bc - dc)) br -= dr, bc -= dc;
      std::vector<Code> word;
      std::size_t at = 0;
      // The tested cell is free, so the condition lets it through by position; the run then goes
      // on until the next cell that is not occupied.
      for (int rr = br, cc = bc; (rr == r && cc == c) || isOcc(rr, cc); rr += dr, cc += dc) {
        if (rr == r && cc == c) {
          at = word.size();
          word.push_back(0);
        } else {
          word.push_back(onCell[static_cast<std::size_t>(rr * kSide + cc)]);
        }
      }
      Cross x;
      x.touches = true;
      x.allowed = 0;
      // The gap in the key is filled with each letter in turn. Under the T of a laid CAT, with the
      // list "cat" and "ta", the word is T plus the gap, at is 1, and just the A is found, so
      // allowed holds A's bit alone. A neighbour tile outside the set matches no key and closes
      // the cell.
      std::string key = keyOf(word);
      for (std::size_t l = 0; l < setSize && l < 64; ++l) {
        key[at] = static_cast<char>(l);
        if (known_.count(key)) x.allowed |= bitOf(static_cast<Code>(l));
      }
      cross[static_cast<std::size_t>(cell)][static_cast<std::size_t>(dir)] = x;
    }
  }

  std::vector<int32_t> rackCount(setSize, 0);
  uint64_t rackMask = 0;
  for (std::size_t l = 0; l < setSize; ++l) {
    rackCount[l] = static_cast<int32_t>(slotsOf[l].size());
    if (rackCount[l]) rackMask |= bitOf(static_cast<Code>(l));
  }

  // One scratch copy serves all candidates, so each place in tryCandidate must be undone by a
  // lift.
  rules::Board work = board;
  std::optional<FoundMove> best;
  std::vector<int32_t> need(setSize, 0);
  std::vector<int32_t> lineCount(setSize, 0);

  // Lays a candidate on the working board, runs the engine's check, lifts it.
  auto tryCandidate = [&](const std::vector<PlacedTile>& tiles) {
    for (const auto& t : tiles) {
      const auto& rt = rack.tiles[static_cast<std::size_t>(t.rackIndex)];
      const bool joker = rt.letter == rules::kJoker;
      rules::BoardTile bt{joker ? t.jokerLetter : rt.letter, 0, false, t.rackIndex};
      if (!joker) {
        const auto code = encode(rt.letter);
        // Joker tiles skip this and keep score 0.
        if (code && code->size() == 1) bt.score = scores_[code->front()];
      }
      work.place(t.cell, std::move(bt));
    }
    const auto check = rules::PreApply(work, gameRulesType, inHand - static_cast<int32_t>(tiles.size()),
                                       tiles.back().cell);
    // Lifted before the result is judged, so the board is restored on each way out below.
    for (const auto& t : tiles) work.lift(t.cell);
    if (check.errorCode != rules::MoveOk || check.newWords.empty()) return false;
    for (const auto& w : check.newWords) {
      if (!hasWord(w)) return false;
    }
    if (!best || check.currentScore > best->score) best = FoundMove{tiles, check.newWords, check.currentScore};
    return true;
  };

  std::vector<PlacedTile> tiles;
  for (int dir = 0; dir < 2; ++dir) {
    for (int line = 0; line < kSide; ++line) {
      // The centre's row number also serves as its column number here, so one test picks the
      // middle line in both directions.
      if (firstMove && line != rules::kCentreCell / kSide) continue;
      std::array<int32_t, kSide> cells{};
      bool anyAnchor = false;
      std::fill(lineCount.begin(), lineCount.end(), 0);
      uint64_t availMask = rackMask;
      for (int i = 0; i < kSide; ++i) {
        cells[static_cast<std::size_t>(i)] = dir == 0 ? line * kSide + i : i * kSide + line;
        const auto cell = static_cast<std::size_t>(cells[static_cast<std::size_t>(i)]);
        if (occupied[cell]) {
          anyAnchor = true;
          // Keeps the marker for unknown tiles from indexing lineCount, which has one entry per
          // letter.
          if (onCell[cell] < setSize) {
            ++lineCount[onCell[cell]];
            availMask |= bitOf(onCell[cell]);
          }
        } else if (cross[cell][static_cast<std::size_t>(dir)].touches) {
          anyAnchor = true;
        }
      }
      if (!firstMove && !anyAnchor) continue;
      // The line's cells as the word loop reads them, with counts of free and
      // anchoring cells before each position.
      std::array<bool, kSide> lineOcc{};
      std::array<Code, kSide> lineCode{};
      std::array<uint64_t, kSide> lineAllowed{};
      // Running totals: the difference between two entries counts the free cells between them. A
      // four-letter word over three laid tiles gives 1, so the checks below need two reads, not a
      // walk along the word.
      std::array<int, kSide + 1> freeBefore{};
      std::array<int, kSide + 1> anchorsBefore{};
      for (std::size_t i = 0; i < static_cast<std::size_t>(kSide); ++i) {
        const auto cell = static_cast<std::size_t>(cells[i]);
        const auto& x = cross[cell][static_cast<std::size_t>(dir)];
        lineOcc[i] = occupied[cell];
        lineCode[i] = onCell[cell];
        lineAllowed[i] = x.allowed;
        freeBefore[i + 1] = freeBefore[i] + (occupied[cell] ? 0 : 1);
        anchorsBefore[i + 1] = anchorsBefore[i] + ((occupied[cell] || x.touches) ? 1 : 0);
      }
      for (std::size_t w = 0; w < masks_.size(); ++w) {
        // Letters neither in the rack nor on the line: jokers must stand for them.
        const uint64_t missing = masks_[w] & ~availMask;
        if (missing != 0 &&
            (jokers == 0 || (jokers == 1 && (missing & (missing - 1)) != 0) || std::popcount(missing) > jokers)) {
          continue;
        }
        const std::span<const Code> codes(codes_.data() + offsets_[w], codes_.data() + offsets_[w + 1]);
        const auto len = static_cast<int>(codes.size());
        // Letters beyond what the rack and the line hold: jokers must cover them.
        int32_t deficit = 0;
        // The mask can't see repeats. For "zoo" with one Z and one O, no letter is missing, but
        // the second O raises need to 2 against a supply of 1, so deficit is 1 and a joker is
        // required.
        for (Code code : codes) {
          if (++need[code] > rackCount[code] + lineCount[code]) ++deficit;
        }
        // Clearing just the word's own letters brings need back to all zeros, which the next count
        // relies on.
        for (Code code : codes) need[code] = 0;
        if (deficit > jokers) continue;
        for (int s = 0; s + len <= kSide; ++s) {
          // A tile directly before or after the word would make it part of a longer one, so both
          // ends must be free or at the edge.
          if (s > 0 && lineOcc[static_cast<std::size_t>(s - 1)]) continue;
          if (s + len < kSide && lineOcc[static_cast<std::size_t>(s + len)]) continue;
          const auto from = static_cast<std::size_t>(s);
          const auto to = static_cast<std::size_t>(s + len);
          if (freeBefore[to] == freeBefore[from]) continue;  // nothing to lay
          // The first word must cover the centre: it starts at or before it and ends after it.
          // Later words must span an anchor.
          if (firstMove ? (s > rules::kCentreCell % kSide || s + len <= rules::kCentreCell % kSide)
                        : anchorsBefore[to] == anchorsBefore[from]) {
            continue;
          }
          bool fits = true;
          int32_t shortCount = 0;
          for (std::size_t i = 0; i < codes.size() && fits; ++i) {
            const Code code = codes[i];
            if (lineOcc[from + i]) {
              fits = lineCode[from + i] == code;
            } else {
              // A joker's letter passes the cross check too, since the perpendicular word reads it
              // like any other. Tiles on the line no longer count towards the supply here; free
              // cells are filled from the rack.
              fits = (lineAllowed[from + i] & bitOf(code)) != 0;
              if (++need[code] > rackCount[code]) ++shortCount;
              fits = fits && shortCount <= jokers;
            }
          }
          for (Code code : codes) need[code] = 0;
          if (!fits) continue;
          // Rack slots: letters first, jokers for what the rack lacks.
          tiles.clear();
          std::vector<std::size_t> used(setSize, 0);
          // Can't run past jokerSlots: a joker is taken exactly where shortCount was raised above,
          // and that was held to the number of jokers.
          std::size_t jokerUsed = 0;
          for (int i = 0; i < len; ++i) {
            const int32_t cell = cells[static_cast<std::size_t>(s + i)];
            if (occupied[static_cast<std::size_t>(cell)]) continue;
            const Code code = codes[static_cast<std::size_t>(i)];
            if (used[code] < slotsOf[code].size()) {
              tiles.push_back({slotsOf[code][used[code]++], cell, {}});
            } else {
              tiles.push_back({jokerSlots[jokerUsed++], cell, letters_[code]});
            }
          }
          // best was empty until this first success, so it holds the candidate just accepted.
          if (tryCandidate(tiles) && choice == MoveChoice::FirstFound) return best;
        }
      }
    }
  }
  return best;
}

}  // namespace test_support
