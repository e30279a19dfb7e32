#pragma once
// A word list as a minimal acyclic word graph (DAWG) in one flat array of
// 32-bit edges. A node is a run of consecutive edges, the last one flagged;
// each edge holds its letter code, whether the path through it ends a word,
// and where its child node's run starts (0: no child). The file is the same
// array behind a short header, so a load is one read and a size check.
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai/letter_codes.h"

namespace ai {

// The letters below a letter in a node's mask, counted on every move the
// generator tries: the processor's instruction where the build may use it,
// else a few shifts and one multiply rather than the library's table call.
inline uint32_t bitsSet(uint64_t x) {
#if defined(__POPCNT__) || defined(__aarch64__) || defined(_M_ARM64) || !defined(__GNUC__)
  return static_cast<uint32_t>(std::popcount(x));
#else
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<uint32_t>((x * 0x0101010101010101ull) >> 56);
#endif
}

using Node = uint32_t;  // index of a node's first edge; 0 is no node
inline constexpr Node kNoNode = 0;

class WordGraph {
 public:
  // Every word of two or more letters all in the language's set; other words
  // are dropped (the rules need two letters). Words of any case.
  static WordGraph build(const LetterCodes& codes, const std::vector<std::string>& words);
  // One word a line (the assets' word lists).
  static std::vector<std::string> splitLines(std::string_view text);

  // The serialised form; fromBytes refuses a truncated or inconsistent file.
  std::string toBytes() const;
  static std::optional<WordGraph> fromBytes(std::string_view bytes, std::string* error = nullptr);
  static std::optional<WordGraph> load(const std::string& path, std::string* error = nullptr);

  Node root() const { return root_; }
  static Code letterOf(uint32_t edge) { return static_cast<Code>(edge & 0x3F); }
  static bool endsWord(uint32_t edge) { return (edge & 0x40) != 0; }
  static bool lastEdge(uint32_t edge) { return (edge & 0x80) != 0; }
  static Node childOf(uint32_t edge) { return edge >> 8; }
  uint32_t edge(uint32_t index) const { return edges_[index]; }

  // The letters a node has edges for; a node's edges are in letter order, so
  // the edge of a letter is found by counting the bits below it.
  uint64_t lettersOf(Node node) const { return masks_[node]; }
  uint32_t edgeFor(Node node, Code letter) const {
    return edges_[node + bitsSet(masks_[node] & ((uint64_t{1} << letter) - 1))];
  }
  // The edge of node for letter, or 0 when the node has none.
  uint32_t find(Node node, Code letter) const {
    if (node == kNoNode || !(masks_[node] & (uint64_t{1} << letter))) return 0;
    return edgeFor(node, letter);
  }
  bool contains(std::span<const Code> word) const;
  std::size_t edgeCount() const { return edges_.size(); }
  // The edges and the letter masks of the nodes, in memory.
  std::size_t bytes() const { return edges_.size() * sizeof(uint32_t) + masks_.size() * sizeof(uint64_t); }
  int letterCount() const { return letterCount_; }

 private:
  // Fills masks_; false when a node's letters are not in ascending order.
  bool indexNodes();

  std::vector<uint32_t> edges_;
  std::vector<uint64_t> masks_;  // by a node's first edge; made at load
  Node root_ = kNoNode;
  int letterCount_ = 0;
};

// Graphs loaded once per file and shared read-only between games.
std::shared_ptr<const WordGraph> sharedGraph(const std::string& path, std::string* error = nullptr);

// The graph file of a language in a folder: "<folder>/<lang>.dawg", and that
// of its common words (those with a meaning): "<folder>/<lang>.common.dawg".
std::string graphPath(std::string_view folder, std::string_view language);
std::string commonWordsPath(std::string_view folder, std::string_view language);

}  // namespace ai
