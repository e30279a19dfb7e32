#pragma once
// The rows of the localisation table, one per key, grouped by the screen
// that shows them.
#include <span>
#include <string_view>

struct LanguageRow {
  std::string_view key;
  std::string_view ua;
  std::string_view ru;
  std::string_view en;
};

// Stands in the contacts help text where the support address goes.
inline constexpr std::string_view kSupportEmailMark = "[support-email]";

std::span<const LanguageRow> shellTexts();
std::span<const LanguageRow> menuTexts();
std::span<const LanguageRow> statsTexts();
std::span<const LanguageRow> gameTexts();
std::span<const LanguageRow> onlineTexts();
std::span<const LanguageRow> rematchTexts();
std::span<const LanguageRow> helpTexts();
std::span<const LanguageRow> helpRulesTexts();
std::span<const LanguageRow> accessTexts();
std::span<const LanguageRow> handOffTexts();
std::span<const LanguageRow> noticeTexts();
