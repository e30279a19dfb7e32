/*
 * Writes a reviewed turn as one line of text and reads it back. The line holds the seat, the kind
 * and three fields for the played move (score, words, tiles), then three more for the best move if
 * there is one. Reading is strict: one bad field refuses the whole turn, so a caller never gets
 * half of one.
 */
#include "board/turn_review.h"

#include <charconv>

namespace board {
namespace {

// Fields split by tabs, words by commas, tiles by semicolons as
// "cell:letter" (a joker's with a trailing '*'); letters hold none of them.
constexpr char kField = '\t';
constexpr char kWord = ',';
constexpr char kTile = ';';

// Empty text gives no parts, so a move without words reads back with none and not with one empty
// word. Otherwise empty parts are kept. The parts point into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  std::size_t from = 0;
  while (true) {
    const auto at = text.find(by, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

// The whole text must be a number that fits: an empty text, "12x" or an overflow gives none, while
// "-3" is read.
std::optional<int32_t> number(std::string_view text) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// In the order of TurnKind, since both directions convert by index; the words themselves are in
// saved texts.
constexpr std::string_view kKinds[] = {"move", "swap", "skip", "giveUp"};

void putMove(std::string& out, const ReviewMove& m) {
  out += std::to_string(m.score);
  out += kField;
  for (std::size_t i = 0; i < m.words.size(); ++i) {
    if (i) out += kWord;
    out += m.words[i];
  }
  out += kField;
  for (std::size_t i = 0; i < m.tiles.size(); ++i) {
    if (i) out += kTile;
    out += std::to_string(m.tiles[i].cell) + ":" + m.tiles[i].letter + (m.tiles[i].joker ? "*" : "");
  }
}

std::optional<ReviewMove> takeMove(std::string_view score, std::string_view words, std::string_view tiles) {
  ReviewMove m;
  const auto s = number(score);
  if (!s) return std::nullopt;
  m.score = *s;
  for (auto w : split(words, kWord)) m.words.emplace_back(w);
  for (auto t : split(tiles, kTile)) {
    const auto colon = t.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    ReviewTile tile;
    const auto cell = number(t.substr(0, colon));
    // Board cells run from 0 to 224.
    if (!cell || *cell < 0 || *cell >= 225) return std::nullopt;
    tile.cell = *cell;
    auto letter = t.substr(colon + 1);
    // "113:A*" is a joker shown as A on cell 113; a star alone leaves no letter and is refused
    // below.
    if (letter.ends_with('*')) {
      tile.joker = true;
      letter.remove_suffix(1);
    }
    if (letter.empty()) return std::nullopt;
    tile.letter = std::string(letter);
    m.tiles.push_back(std::move(tile));
  }
  return m;
}

}  // namespace

std::string encodeTurnReview(const TurnReview& turn) {
  std::string out = std::to_string(turn.seat);
  out += kField;
  out += kKinds[static_cast<int>(turn.kind)];
  out += kField;
  putMove(out, turn.played);
  if (turn.best) {
    out += kField;
    putMove(out, *turn.best);
  }
  return out;
}

std::optional<TurnReview> decodeTurnReview(std::string_view text) {
  const auto f = split(text, kField);
  // Two leading fields and three for each move. Empty fields count, so a skip with no words or
  // tiles still has five.
  if (f.size() != 5 && f.size() != 8) return std::nullopt;
  TurnReview turn;
  const auto seat = number(f[0]);
  if (!seat || *seat < 1 || *seat > 4) return std::nullopt;
  turn.seat = *seat;
  const auto kind = std::find(std::begin(kKinds), std::end(kKinds), f[1]);
  if (kind == std::end(kKinds)) return std::nullopt;
  turn.kind = static_cast<TurnKind>(kind - std::begin(kKinds));
  auto played = takeMove(f[2], f[3], f[4]);
  if (!played) return std::nullopt;
  turn.played = std::move(*played);
  if (f.size() == 8) {
    turn.best = takeMove(f[5], f[6], f[7]);
    // A damaged best move must not pass for a turn where none was found.
    if (!turn.best) return std::nullopt;
  }
  return turn;
}

}  // namespace board
