#include "game/nicknames.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "game/text_checks.h"
#include "text/utf8.h"

namespace server::game {

namespace {

bool isSpace(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

// Drawn as nothing, or changing the look of the letters around it without
// being one: zero-width spaces and joiners, soft hyphens, Hangul fillers,
// format characters, and code points with no glyph of their own. Emoji
// variation selectors pass: they only pick the emoji's look.
bool isInvisible(UChar32 c) {
  if (c == 0xFE0E || c == 0xFE0F) return false;
  const auto category = u_charType(c);
  return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || category == U_FORMAT_CHAR ||
         category == U_UNASSIGNED || category == U_PRIVATE_USE_CHAR || category == U_SURROGATE;
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

}  // namespace

NameCheck checkNickname(std::string_view text) {
  NameCheck out;
  if (!text::isWellFormedUtf8(text)) {
    out.refusal = "notUtf8";
    return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString composed = U_SUCCESS(status) ? nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                                                             text.data(), int32_t(text.size()))),
                                                                         status)
                                                        : icu::UnicodeString();
  if (U_FAILURE(status)) {
    out.refusal = "notUtf8";
    return out;
  }

  // Spaces of every kind cut from the ends, each run inside made one plain space.
  int32_t begin = 0, end = composed.length();
  while (begin < end && isSpace(composed.char32At(begin))) begin = composed.moveIndex32(begin, 1);
  while (end > begin && isSpace(composed.char32At(composed.moveIndex32(end, -1)))) end = composed.moveIndex32(end, -1);
  icu::UnicodeString name;
  bool letterOrDigit = false, afterSpace = false;
  int marks = 0;
  for (int32_t i = begin; i < end; i = composed.moveIndex32(i, 1)) {
    const UChar32 c = composed.char32At(i);
    if (isSpace(c) && u_charType(c) != U_CONTROL_CHAR) {  // tabs and line ends: refused below
      if (!afterSpace) name.append(UChar32(' '));
      afterSpace = true;
      marks = 0;
      continue;
    }
    if (isInvisible(c)) {
      out.refusal = "invisibleCharacter";
      return out;
    }
    // A mark needs a letter to sit on, and a letter bears only a few.
    if (isMark(c) && (name.isEmpty() || afterSpace || ++marks > kMaxMarksPerLetter)) {
      out.refusal = "tooManyMarks";
      return out;
    }
    if (!isMark(c)) marks = 0;
    afterSpace = false;
    if (u_isalnum(c)) letterOrDigit = true;
    name.append(c);
  }
  name.toUTF8String(out.name);
  // Control and markup characters, length, emptiness: as for every text.
  if (auto why = refuseText(out.name, kMaxNameChars, false)) {
    out.refusal = std::move(why);
    return out;
  }
  if (!letterOrDigit) out.refusal = "noLetterOrDigit";
  return out;
}

}  // namespace server::game
