#pragma once
// Checks of the texts players write for others to read: nicknames, chat
// messages and word proposals. The client draws them with rich-text markup,
// so markup characters would let one player restyle another's screen.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server::game {

inline constexpr std::size_t kMaxNameChars = 20;
inline constexpr std::size_t kMaxChatChars = 500;
inline constexpr std::size_t kMaxProposalChars = 500;

// Spaces (and tabs, line ends) cut from both ends.
std::string trimmed(std::string_view text);

// Characters (code points) of well-formed UTF-8 text.
std::size_t codePoints(std::string_view text);

// nullopt when the text may be shown; otherwise the reason it may not:
// "notUtf8", "empty", "tooLong", "controlCharacter", "markupCharacter".
// Line breaks are allowed where allowLineBreaks (chat, proposals).
std::optional<std::string> refuseText(std::string_view text, std::size_t maxChars, bool allowLineBreaks);

// ’ (U+2019) and ʼ (U+02BC), as phone keyboards type the apostrophe, become
// the word lists' ' (U+0027); the rest stays.
std::string plainApostrophes(std::string_view text);

// Lower case for the letters of the three languages' tile sets (Latin,
// Cyrillic incl. Ukrainian) as the word lists write them, with plain
// apostrophes; other bytes stay.
std::string lowerWord(std::string_view word);

}  // namespace server::game
