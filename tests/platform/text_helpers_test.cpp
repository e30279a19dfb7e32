// Base64, colours and the widget markup: the std-only helpers.
#include <gtest/gtest.h>

#include "platform/base64.h"
#include "platform/markup.h"
#include "platform/types.h"

namespace platform {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xff\xfe\x00\x01", "//4AAQ=="}};
  for (const auto& [plain, encoded] : cases) {
    // plain was built from a C string and ends before the zero byte, and so does the literal it is
    // compared with. They match on the first two bytes, and the full four are then built with an
    // explicit length.
    std::string bytes = plain == "\xff\xfe\x00\x01" ? std::string("\xff\xfe\x00\x01", 4) : plain;
    EXPECT_EQ(base64Encode(bytes), encoded) << plain;
    const auto decoded = base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes) << encoded;
  }
}

TEST(Base64, RefusesMalformedText) {
  // Padding is required and may stand only at the end. Zh== would give the same byte as Zg== but
  // has a leftover bit set, and Zm9= likewise against Zm8=; refusing them leaves one text for each
  // byte string.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zh==", "Zm9=", "Zm 9v", "=Zm9"})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // These lengths leave remainders 1, 2 and 0 when divided by 3, so every form of padding occurs.
  for (std::size_t len : {1u, 2u, 3u, 255u, 256u}) {
    std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<long>(len));
    EXPECT_EQ(base64Decode(base64Encode(part)), part) << len;
  }
}

TEST(Color, ParsesAndWritesHexTexts) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  } cases[] = {
      {"#FFC300FF", Color{255, 195, 0, 255}},
      {"#ffc30080", Color{255, 195, 0, 128}},
      {"#102030", Color{16, 32, 48, 255}},
      {"FFC300FF", std::nullopt},
      {"#FFC300F", std::nullopt},
      {"#GGC300FF", std::nullopt},
      {"", std::nullopt},
      {"#FFC300FF00", std::nullopt},
  };
  // Hex digits are read in either case, and a missing alpha means 255: #102030 gives 16, 32, 48,
  // 255. The leading # and exactly 6 or 8 digits are required.
  for (const auto& c : cases) EXPECT_EQ(Color::parse(c.text), c.expected) << c.text;
  // hex() writes upper case and includes the alpha, 128 as 80. The outer parentheses keep the
  // macro from splitting its arguments at the commas in the braces.
  EXPECT_EQ((Color{255, 195, 0, 128}.hex()), "#FFC30080");
}

TEST(Markup, EscapedPlayerTextShowsLiterallyAndCarriesNoTags) {
  const char* hostile[] = {"<color=red>boss</color>", "<b>", "<size=99>big", "a & b", "&lt;b&gt;", "x<y>z",
                           "</font><img src=x>"};
  for (const char* text : hostile) {
    const std::string escaped = escapeMarkup(text);
    // Escaping must also cover text that already looks escaped: a player who types &lt;b&gt; sees
    // just that, not <b>.
    EXPECT_EQ(visibleText(escaped), text) << text;
    const std::string html = markupToHtml(escaped);
    EXPECT_EQ(html.find('<'), std::string::npos) << text << " -> " << html;
  }
}

TEST(Markup, TranslatesKnownTagsAndEscapesTheRest) {
  // A colour's alpha moves from the end to the front, so #FFC30080 becomes #80FFC300. A known tag
  // with an unfit value, such as size=1e9, is shown as text like an unknown one. Existing entities
  // pass unchanged, while a bare & is escaped.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>Hi</b>", "<b>Hi</b>"},
      {"<color=red>x</color>", "<font color=\"red\">x</font>"},
      {"<color=#FFC30080>x</color>", "<font color=\"#80FFC300\">x</font>"},
      {"<size=11>x</size>", "<span style=\"font-size:11px\">x</span>"},
      {"<script>x", "&lt;script&gt;x"},
      {"<color=javascript:alert(1)>x", "&lt;color=javascript:alert(1)&gt;x"},
      {"<size=1e9>", "&lt;size=1e9&gt;"},
      {"a < b & c", "a &lt; b &amp; c"},
      {"&lt;&#1111;", "&lt;&#1111;"},
      {"line\nnext", "line<br>next"},
      {"{0} очок", "{0} очок"},
  };
  for (const auto& [markup, html] : cases) EXPECT_EQ(markupToHtml(markup), html) << markup;
}

TEST(Markup, VisibleTextDropsTagsAndDecodesEntities) {
  // Entity 1111 is the letter ї. Numbers 0 and 55296 (hex D800, a surrogate) stand for no
  // character that can be shown, so they stay as written.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>Гравець</b> 1", "Гравець 1"}, {"<color=\"red\">x</color>", "x"}, {"&lt;b&gt; &amp; &#1111;", "<b> & ї"},
      {"<unknown>", "<unknown>"},        {"&#0;&#55296;", "&#0;&#55296;"},
  };
  for (const auto& [markup, visible] : cases) EXPECT_EQ(visibleText(markup), visible) << markup;
}

}  // namespace
}  // namespace platform
