/*
 * Loads leave values by resource path and keeps each parsed set in a process-wide map, so later
 * calls share one read-only object. A result carries either values or a problem text, and only
 * successes enter the map.
 */
#include "dictionary/leave_resources.h"

#include <map>
#include <mutex>
#include <utility>

namespace dictionary {

std::string leaveResource(const std::string& language, const std::string& gameRulesType) {
  return ai::leavesPath("ai-leaves", language, gameRulesType);
}

LanguageLeaves leaveValues(const std::string& language, const std::string& gameRulesType,
                           const std::function<std::optional<std::string>(const std::string& path)>& readResource) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const ai::LeaveValues>> loaded;
  const std::string path = leaveResource(language, gameRulesType);
  // Held through the read and the parse, so two threads cannot load the same path twice.
  // readResource must therefore not call leaveValues itself.
  const std::lock_guard<std::mutex> lock(mutex);
  if (const auto it = loaded.find(path); it != loaded.end()) return {it->second, {}};
  LanguageLeaves out;
  const auto text = readResource(path);
  if (!text) {
    out.problem = "no resource " + path;
    return out;
  }
  std::string error;
  auto values = ai::LeaveValues::parse(*text, ai::LetterCodes(language), &error);
  if (!values) {
    out.problem = path + ": " + error;
    return out;
  }
  out.values = std::make_shared<const ai::LeaveValues>(std::move(*values));
  loaded[path] = out.values;
  return out;
}

}  // namespace dictionary
