/*
 * Builds, stores, loads and queries a word list as a graph packed into one array of 32-bit edges.
 * Building encodes and sorts the words, lets Builder merge equal endings, and flattens the result
 * so that a node is the index of its first edge. Both build and fromBytes finish with indexNodes,
 * whose masks_ run parallel to edges_ and must be refilled if the edges change. sharedGraph lets
 * users of one path hold the same graph.
 */
#include "ai/word_graph.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>

#include "rules/letter_sets.h"

namespace ai {
namespace {

constexpr char kMagic[8] = {'V', 'R', 'D', 'A', 'W', 'G', '0', '1'};
// 8 bytes of magic and four 32-bit values make 24; the read offsets 8, 12 and 16 in fromBytes
// follow this order.
constexpr std::size_t kHeaderSize = 24;  // magic, edge count, root, letter count, spare

uint32_t readU32(const char* p) {
  uint32_t v = 0;
  // Low byte first on any machine. The cast stops bytes above 0x7F from being sign-extended over
  // the rest.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void writeU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The builder's node: children by letter, minimised as words arrive in order
// (Daciuk's incremental construction over sorted input).
struct BuildNode {
  bool terminal = false;
  std::vector<std::pair<Code, uint32_t>> kids;
};

// Words must arrive in ascending order, and flatten must be the last call: it empties path_ while
// previous_ still names the last word. Node 0 is the root and is never merged.
class Builder {
 public:
  Builder() { nodes_.emplace_back(); }

  void add(const std::vector<Code>& word) {
    std::size_t common = 0;
    while (common < word.size() && common < previous_.size() && word[common] == previous_[common]) ++common;
    // After "car", the word "cat" shares 2 letters: the node behind "r" is final and gets
    // registered, then "t" is hung on the node for "ca".
    minimise(common);
    uint32_t node = path_.empty() ? 0 : path_.back();
    for (std::size_t i = common; i < word.size(); ++i) {
      nodes_.emplace_back();
      const auto child = static_cast<uint32_t>(nodes_.size() - 1);
      // Nodes are addressed by index because emplace_back may move the whole vector.
      nodes_[node].kids.emplace_back(word[i], child);
      path_.push_back(child);
      node = child;
    }
    nodes_[node].terminal = true;
    previous_ = word;
  }

  // Registers the unchecked nodes below depth, deepest first.
  void minimise(std::size_t depth) {
    // Deepest first, because a signature contains the child indexes, and these must already point
    // to the merged nodes.
    while (path_.size() > depth) {
      const uint32_t child = path_.back();
      path_.pop_back();
      const uint32_t parent = path_.empty() ? 0 : path_.back();
      const std::string key = signature(child);
      const auto [it, fresh] = register_.emplace(key, child);
      // The child is its parent's newest one, so redirecting the last entry is enough. The
      // duplicate stays in nodes_ but is no longer reached.
      if (!fresh) nodes_[parent].kids.back().second = it->second;
    }
  }

  // The flat edge array; index 0 stays unused so that 0 means no child.
  std::vector<uint32_t> flatten(uint32_t& root) {
    minimise(0);
    std::vector<uint32_t> edges(1, 0);
    std::unordered_map<uint32_t, uint32_t> at;  // builder node to first edge
    // Nodes are laid out children first (iterative post-order).
    std::vector<std::pair<uint32_t, std::size_t>> stack{{0, 0}};
    while (!stack.empty()) {
      // next must advance before emplace_back, which may move the stack and leave n and next
      // dangling; the continue binds them afresh.
      auto& [n, next] = stack.back();
      const auto& kids = nodes_[n].kids;
      if (next < kids.size()) {
        const uint32_t k = kids[next++].second;
        if (!nodes_[k].kids.empty() && !at.count(k)) stack.emplace_back(k, 0);
        continue;
      }
      const uint32_t start = static_cast<uint32_t>(edges.size());
      for (std::size_t i = 0; i < kids.size(); ++i) {
        const auto [letter, k] = kids[i];
        // The low six bits hold the letter, 0x40 marks a word's end, 0x80 the node's last edge,
        // and the upper 24 bits the child's first edge. Letter 3 ending a word as last edge, with
        // its child at 5, gives 0x5C3.
        uint32_t e = letter;
        if (nodes_[k].terminal) e |= 0x40;
        if (i + 1 == kids.size()) e |= 0x80;
        if (!nodes_[k].kids.empty()) e |= at.at(k) << 8;
        edges.push_back(e);
      }
      at.emplace(n, kids.empty() ? 0 : start);
      stack.pop_back();
    }
    root = at.at(0);
    return edges;
  }

 private:
  std::string signature(uint32_t n) const {
    // Five bytes for each child keep the key unambiguous, so equal keys mean equal endings.
    std::string s(1, nodes_[n].terminal ? '1' : '0');
    for (const auto& [letter, k] : nodes_[n].kids) {
      s.push_back(static_cast<char>(letter));
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((k >> (8 * i)) & 0xFF));
    }
    return s;
  }

  std::vector<BuildNode> nodes_;
  std::vector<uint32_t> path_;  // nodes of the previous word not yet registered
  std::vector<Code> previous_;
  std::unordered_map<std::string, uint32_t> register_;
};

}  // namespace

std::vector<std::string> WordGraph::splitLines(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Accepts both line endings; blank lines are dropped, and a last line without a newline still
    // counts.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) words.emplace_back(line);
    start = end + 1;
  }
  return words;
}

WordGraph WordGraph::build(const LetterCodes& codes, const std::vector<std::string>& words) {
  // Codes as bytes: sorted as strings, the order the construction needs.
  std::vector<std::string> encoded;
  encoded.reserve(words.size());
  for (const auto& w : words) {
    const auto c = codes.encode(w);
    // Words that can't be encoded or fall outside 2 to 15 codes are left out without notice.
    if (c && c->size() >= 2 && c->size() <= 15) encoded.emplace_back(c->begin(), c->end());
  }
  std::sort(encoded.begin(), encoded.end());
  encoded.erase(std::unique(encoded.begin(), encoded.end()), encoded.end());
  Builder builder;
  for (const auto& w : encoded) builder.add(std::vector<Code>(w.begin(), w.end()));
  WordGraph g;
  g.edges_ = builder.flatten(g.root_);
  g.letterCount_ = codes.count();
  g.indexNodes();
  return g;
}

bool WordGraph::indexNodes() {
  masks_.assign(edges_.size(), 0);
  // Every edge index after a last edge (and the first) starts a node.
  bool starts = true;
  uint32_t node = 1;
  for (uint32_t i = 1; i < edges_.size(); ++i) {
    if (starts) node = i;
    const uint64_t bit = uint64_t{1} << letterOf(edges_[i]);
    // The mask reaches the new bit exactly when an earlier letter is equal or higher. After
    // letters 2 and 5 the mask is 36, so letter 4 (bit 16) fails and letter 6 (bit 64) passes.
    if (masks_[node] >= bit) return false;
    masks_[node] |= bit;
    starts = lastEdge(edges_[i]);
  }
  return true;
}

bool WordGraph::contains(std::span<const Code> word) const {
  Node node = root_;
  uint32_t e = 0;
  for (Code c : word) {
    e = find(node, c);
    if (e == 0) return false;
    node = childOf(e);
  }
  // The last edge decides: a mere prefix of a longer word can be walked to its end but lacks the
  // word-end flag.
  return !word.empty() && endsWord(e);
}

std::string WordGraph::toBytes() const {
  std::string out(kMagic, sizeof kMagic);
  writeU32(out, static_cast<uint32_t>(edges_.size()));
  writeU32(out, root_);
  writeU32(out, static_cast<uint32_t>(letterCount_));
  writeU32(out, 0);
  out.reserve(kHeaderSize + edges_.size() * 4);
  for (uint32_t e : edges_) writeU32(out, e);
  return out;
}

std::optional<WordGraph> WordGraph::fromBytes(std::string_view bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<WordGraph> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return fail("not a word graph file");
  }
  const uint32_t count = readU32(bytes.data() + 8);
  WordGraph g;
  g.root_ = readU32(bytes.data() + 12);
  g.letterCount_ = static_cast<int>(readU32(bytes.data() + 16));
  // Widening count first matters: 0x40000000 * 4 would wrap to 0 in 32 bits.
  if (bytes.size() != kHeaderSize + std::size_t{count} * 4) return fail("word graph file has the wrong size");
  // Fewer than 64 letters, because a code has six bits in an edge and one bit in a 64-bit mask.
  if (count == 0 || g.root_ >= count || g.letterCount_ <= 0 || g.letterCount_ >= 64) {
    return fail("word graph header is inconsistent");
  }
  g.edges_.resize(count);
  std::memcpy(g.edges_.data(), bytes.data() + kHeaderSize, std::size_t{count} * 4);
  if constexpr (std::endian::native != std::endian::little) {
    for (auto& e : g.edges_) e = readU32(reinterpret_cast<const char*>(&e));
  }
  // Every child run must lie inside the array and end with a last edge.
  for (uint32_t i = 1; i < count; ++i) {
    const uint32_t e = g.edges_[i];
    const Node child = childOf(e);
    if (letterOf(e) == 0 || letterOf(e) > g.letterCount_ || child >= count) return fail("word graph edge out of range");
    if (!lastEdge(e) && i + 1 == count) return fail("word graph ends inside a node");
  }
  if (!g.indexNodes()) return fail("word graph node letters out of order");
  return g;
}

std::optional<WordGraph> WordGraph::load(const std::string& path, std::string* error) {
  // Opening at the end makes tellg return the file's size; seekg then goes back for the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(in.tellg());
  std::string bytes(size, '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return fromBytes(bytes, error);
}

// The map holds weak pointers, so a graph is freed with its last user and loaded again on the next
// request. The lock stays held during a load, so two callers can't load one path twice, but other
// paths wait as well. A failed load is not remembered and is retried.
std::shared_ptr<const WordGraph> sharedGraph(const std::string& path, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const WordGraph>> loaded;
  std::lock_guard lock(mutex);
  if (auto existing = loaded[path].lock()) return existing;
  auto g = WordGraph::load(path, error);
  if (!g) return nullptr;
  auto shared = std::make_shared<const WordGraph>(std::move(*g));
  loaded[path] = shared;
  return shared;
}

std::string graphPath(std::string_view folder, std::string_view language) {
  return std::string(folder) + "/" + std::string(rules::normalisedLanguage(language)) + ".dawg";
}

}  // namespace ai

namespace ai {

std::string commonWordsPath(std::string_view folder, std::string_view language) {
  return std::string(folder) + "/" + std::string(rules::normalisedLanguage(language)) + ".common.dawg";
}

}  // namespace ai
