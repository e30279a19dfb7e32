#pragma once
// The values of the tiles kept (the strong level's equity), shipped as
// resources "ai-leaves/<lang>.tsv" (one-line games) and
// "ai-leaves/<lang>.fewWords.tsv" (written by verdano-leaves). Each is read
// once and shared read-only by every game of the process.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/leave_values.h"

namespace dictionary {

struct LanguageLeaves {
  std::shared_ptr<const ai::LeaveValues> values;  // none: missing or unreadable
  std::string problem;                            // why values is none, for the log
};

std::string leaveResource(const std::string& language, const std::string& gameRulesType);

// The values of a language and rules variant, read through readResource the
// first time and kept for the process after that (a failed read is tried
// again next time, and said again).
LanguageLeaves leaveValues(const std::string& language, const std::string& gameRulesType,
                           const std::function<std::optional<std::string>(const std::string& path)>& readResource);

}  // namespace dictionary
