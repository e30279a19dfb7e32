#pragma once
// Nicknames as other players see them: one form per look. The name is put
// in Unicode's composed form (NFC), spaces of every kind are cut from the
// ends and runs of them inside become one space, and a name that would look
// blank or like another is refused.
#include <optional>
#include <string>
#include <string_view>

namespace server::game {

// Combining marks allowed on one letter (after NFC; the three languages' own
// letters need none).
inline constexpr int kMaxMarksPerLetter = 2;

struct NameCheck {
  std::string name;                    // the normalised name when accepted
  std::optional<std::string> refusal;  // else why: refuseText's reasons, or
                                       // "invisibleCharacter", "noLetterOrDigit", "tooManyMarks"
};

NameCheck checkNickname(std::string_view text);

}  // namespace server::game
