/*
 * Tests UTF-8 checking, encoding and decoding around the limits of the format. One table feeds the
 * checker well-formed and broken bytes. The codec table sends each code point through appendUtf8,
 * isWellFormedUtf8 and nextCodePoint, so the three must agree on the same bytes.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace text {
namespace {

TEST(Utf8Check, AcceptsWellFormedAndRefusesTheRest) {
  // The text with a NUL is built with an explicit length, or it would end at "a".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"abc", true},
      {"Ґ", true},
      {"€", true},
      {"🦊", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {std::string("a\0b", 3), true},
      {"\x80", false},              // continuation without a lead
      {"\xC0\xAF", false},          // overlong '/'
      {"\xC1\xBF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong three-byte form
      {"\xED\xA0\x80", false},      // surrogate D800
      {"\xF0\x80\x80\xAF", false},  // overlong four-byte form
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xE2\x82", false},  // cut short
      {"\xD0", false},
      {"\xE2\x28\xA1", false},  // bad continuation
      {"\xFF", false},
  };
  for (const auto& [text, ok] : cases) {
    EXPECT_EQ(isWellFormedUtf8(text), ok) << ::testing::PrintToString(text);
  }
}

TEST(Utf8Codec, EncodesAndDecodesEveryLength) {
  // 0x7F and 0x80, and 0x7FF and 0x800, lie on either side of a change in encoded length.
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'a', "a"},         {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},  {U'Ґ', "Ґ"},
      {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
      {U'’', "’"},         {0xFFFF, "\xEF\xBF\xBF"},
      {U'🦊', "🦊"},   {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string out;
    appendUtf8(out, c.cp);
    EXPECT_EQ(out, c.bytes) << static_cast<unsigned>(c.cp);
    EXPECT_TRUE(isWellFormedUtf8(out));
    std::size_t pos = 0;
    EXPECT_EQ(nextCodePoint(out, pos), c.cp);
    EXPECT_EQ(pos, out.size());
  }
}

TEST(Utf8Codec, DecodesATextAndStaysInsideACutOne) {
  EXPECT_EQ(codePoints("Їжак’s 🦊"), (std::vector<char32_t>{U'Ї', U'ж', U'а', U'к', U'’', U's', U' ', U'🦊'}));
  // A sequence cut at the end must not read past the text.
  const std::string cut = "a\xE2\x82";
  // Decoding starts at 0xE2, which announces three bytes where two remain. The test fixes where
  // pos stops, not which code point comes back.
  std::size_t pos = 1;
  nextCodePoint(cut, pos);
  EXPECT_EQ(pos, cut.size());
  EXPECT_EQ(codePoints("").size(), 0u);
}

}  // namespace
}  // namespace text
