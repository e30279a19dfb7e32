// verdano-graph LANG WORDLIST OUT: builds the word graph of a word list
// (one word a line; a TAB ends the word, so the meanings tables serve as
// lists of common words) for the language's tile set and writes it to OUT.
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ai/word_graph.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: verdano-graph LANG WORDLIST OUT\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "verdano-graph: cannot open " << argv[2] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto started = std::chrono::steady_clock::now();
  const ai::LetterCodes codes(argv[1]);
  auto words = ai::WordGraph::splitLines(text.str());
  for (auto& w : words) w = w.substr(0, w.find('\t'));
  const auto graph = ai::WordGraph::build(codes, words);
  const std::string bytes = graph.toBytes();
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    std::cerr << "verdano-graph: cannot write " << argv[3] << "\n";
    return 1;
  }
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::cout << argv[1] << ": " << words.size() << " lines, " << graph.edgeCount() << " edges, " << bytes.size()
            << " bytes, " << ms << " ms\n";
  return 0;
}
