/*
 * Loads a language's pair of word graphs and keeps it in a process-wide map. read turns a resource
 * into a graph, or into a null pointer with a reason, and wordGraphs calls it for both resources.
 * The first graph is required, the second optional.
 */
#include "dictionary/word_graphs.h"

#include <map>
#include <mutex>

namespace dictionary {
namespace {

std::shared_ptr<const ai::WordGraph> read(const std::string& path,
                                          const std::function<std::optional<std::string>(const std::string&)>& readResource,
                                          std::string& problem) {
  const auto bytes = readResource(path);
  if (!bytes) {
    problem = "no resource " + path;
    return nullptr;
  }
  std::string error;
  auto graph = ai::WordGraph::fromBytes(*bytes, &error);
  if (!graph) {
    problem = path + ": " + error;
    return nullptr;
  }
  return std::make_shared<const ai::WordGraph>(std::move(*graph));
}

}  // namespace

std::string graphResource(const std::string& language) { return "ai-graphs/" + language + ".dawg"; }
std::string commonGraphResource(const std::string& language) { return "ai-graphs/" + language + ".common.dawg"; }

LanguageGraphs wordGraphs(const std::string& language,
                          const std::function<std::optional<std::string>(const std::string& path)>& readResource) {
  static std::mutex mutex;
  static std::map<std::string, LanguageGraphs> loaded;
  // The lock spans both reads, so a second thread waits and then finds the stored entry.
  // readResource must not call wordGraphs itself.
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = loaded.find(language); it != loaded.end()) return it->second;
  LanguageGraphs graphs;
  graphs.words = read(graphResource(language), readResource, graphs.problem);
  if (!graphs.words) return graphs;
  std::string ignored;
  graphs.common = read(commonGraphResource(language), readResource, ignored);
  // Stored once words is there, even with common null; the reason for a null common is dropped, as
  // problem speaks only of words.
  loaded[language] = graphs;
  return graphs;
}

}  // namespace dictionary
