#pragma once
// What the tiles a move keeps are worth to the next turn: the leave of the
// equity (points plus leave). Per language, a value for keeping a letter and
// one for each further copy of it, derived from our own self-play by
// verdano-leaves and committed as src/ai/leaves/<lang>[.fewWords].tsv.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ai/few_words_search.h"
#include "ai/letter_codes.h"
#include "ai/position.h"

namespace ai {

class LeaveValues final : public MoveValue {
 public:
  // Lines "letter<TAB>kept<TAB>each further copy", "*" the joker; "#" starts
  // a comment. Refuses a letter outside the set or a line it cannot read.
  static std::optional<LeaveValues> parse(std::string_view text, const LetterCodes& codes, std::string* error = nullptr);
  static std::optional<LeaveValues> load(const std::string& path, const LetterCodes& codes, std::string* error = nullptr);

  double leaveValue(const RackCounts& kept) const override;
  double single(Code letter) const { return single_[letter]; }
  double further(Code letter) const { return further_[letter]; }
  double joker() const { return joker_; }

  // The text form parse reads, with a comment line on top.
  static std::string format(const LetterCodes& codes, const std::array<double, kMaxCodes>& single,
                            const std::array<double, kMaxCodes>& further, double joker, double jokerFurther,
                            const std::string& comment);

 private:
  std::array<double, kMaxCodes> single_{};
  std::array<double, kMaxCodes> further_{};
  double joker_ = 0;
  double jokerFurther_ = 0;
};

// "<folder>/<lang>.tsv" for "oneLine", "<folder>/<lang>.fewWords.tsv" for
// "fewWords": the values differ with the rules they were played under.
std::string leavesPath(std::string_view folder, std::string_view language, std::string_view gameRulesType = "oneLine");

}  // namespace ai
