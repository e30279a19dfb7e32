#pragma once
// The inline markup that text widgets interpret: <b>, <i>, <u>, <color=red>,
// <color=#RRGGBBAA>, <size=11> and their closing tags, and the entities
// &lt; &gt; &amp; &quot; &#N;. Anything else is shown as written.
//
// Text from players or the server (nicknames, chat, words) must go through
// escapeMarkup (or a plain-text setter that calls it) so that nobody can
// restyle another player's screen.
#include <string>
#include <string_view>

namespace platform {

// Plain text -> markup that shows exactly that text.
std::string escapeMarkup(std::string_view plain);

// Markup -> the text a reader sees (tags dropped, entities decoded).
std::string visibleText(std::string_view markup);

// Markup -> Qt rich text (HTML subset). Unknown tags and stray '<' or '&' are
// escaped, so the result never carries markup the author did not mean.
// sizeScale multiplies every <size=N> (texts whose tags were written for a
// smaller base size than the widget's font).
std::string markupToHtml(std::string_view markup, double sizeScale = 1);

}  // namespace platform
