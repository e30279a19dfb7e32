/*
 * Reads, applies and writes tables of what a kept tile is worth. load reads a whole file and hands
 * its text to parse, which stores two numbers per letter code; leaveValue then sums them over the
 * tiles kept. format writes the layout parse accepts, rounded to two decimals. Codes start at 1,
 * so slot 0 of the arrays is never filled.
 */
#include "ai/leave_values.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "rules/rack.h"

namespace ai {

std::optional<LeaveValues> LeaveValues::parse(std::string_view text, const LetterCodes& codes, std::string* error) {
  LeaveValues v;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& why) -> std::optional<LeaveValues> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Skipped lines count too, so an error gives the line's real place in the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string letter;
    double kept = 0, further = 0;
    // Any white space separates the fields, and text after the second number is ignored.
    if (!(fields >> letter >> kept >> further)) return refuse("expected a letter and two numbers");
    // The joker has no code, so codeOf would refuse it: it must be caught first.
    if (letter == rules::kJoker) {
      v.joker_ = kept;
      v.jokerFurther_ = further;
      continue;
    }
    const auto code = codes.codeOf(letter);
    if (!code) return refuse("\"" + letter + "\" is not a letter of " + codes.language());
    // A letter listed twice keeps its last values; one never listed stays at 0.
    v.single_[*code] = kept;
    v.further_[*code] = further;
  }
  return v;
}

std::optional<LeaveValues> LeaveValues::load(const std::string& path, const LetterCodes& codes, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << f.rdbuf();
  std::string why;
  auto v = parse(text.str(), codes, &why);
  if (!v && error) *error = path + ": " + why;
  return v;
}

double LeaveValues::leaveValue(const RackCounts& kept) const {
  double value = 0;
  for (std::size_t c = 1; c < kept.count.size(); ++c) {
    const int n = kept.count[c];
    // With 2.0 for the first copy and -1.5 for each further one, three copies add 2.0 + 2 * -1.5 =
    // -1.0.
    if (n > 0) value += single_[c] + (n - 1) * further_[c];
  }
  if (kept.jokers > 0) value += joker_ + (kept.jokers - 1) * jokerFurther_;
  return value;
}

std::string LeaveValues::format(const LetterCodes& codes, const std::array<double, kMaxCodes>& single,
                                const std::array<double, kMaxCodes>& further, double joker, double jokerFurther,
                                const std::string& comment) {
  std::string out = "# " + comment + "\n# letter\tkept\teach further copy\n";
  char buf[64];
  for (int c = 1; c <= codes.count(); ++c) {
    std::snprintf(buf, sizeof buf, "\t%.2f\t%.2f\n", single[static_cast<std::size_t>(c)],
                  further[static_cast<std::size_t>(c)]);
    out += codes.letter(static_cast<Code>(c)) + buf;
  }
  std::snprintf(buf, sizeof buf, "\t%.2f\t%.2f\n", joker, jokerFurther);
  out += std::string(rules::kJoker) + buf;
  return out;
}

std::string leavesPath(std::string_view folder, std::string_view language, std::string_view gameRulesType) {
  return std::string(folder) + "/" + std::string(language) + (gameRulesType == "fewWords" ? ".fewWords" : "") + ".tsv";
}

}  // namespace ai
