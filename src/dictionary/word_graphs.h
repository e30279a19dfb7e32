#pragma once
// The computer player's word graphs of a language, shipped as resources
// "ai-graphs/<lang>.dawg" and "ai-graphs/<lang>.common.dawg" (built at build
// time by verdano-graph). Each is read once and shared read-only by every
// game of the process.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/word_graph.h"

namespace dictionary {

struct LanguageGraphs {
  std::shared_ptr<const ai::WordGraph> words;   // none: the resource is missing or damaged
  std::shared_ptr<const ai::WordGraph> common;  // the weak level's common words; may be none
  std::string problem;                          // why words is none, for the log
};

// "ai-graphs/" + language + ".dawg", and the common words' resource.
std::string graphResource(const std::string& language);
std::string commonGraphResource(const std::string& language);

// The graphs of a language, read through readResource the first time and
// kept for the process after that (a failed read is tried again next time).
LanguageGraphs wordGraphs(const std::string& language,
                          const std::function<std::optional<std::string>(const std::string& path)>& readResource);

}  // namespace dictionary
