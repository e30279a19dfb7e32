/*
 * Checks the table of interface texts: that Ukrainian, Russian and English hold the same keys with
 * the same placeholders, markup and numbers, and that lookup, formatting and the single instance
 * behave as the screens need. The key list kAllKeys is the yardstick; a test parameterised by key
 * and several loops walk it through all three languages. The LanguageTest fixture owns a table
 * whose language source reads a plain string, so a test switches language by assigning that
 * string. Small helpers decode UTF-8, collect regex matches and split texts into words, and the
 * checks compare what they return.
 */
#include "locale/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "locale/language_format.h"

namespace {

// The order counts: the table must list its languages in the same order, and the per-key test
// takes the first one, ua, as the reference for the others.
constexpr std::array<std::string_view, 3> kLanguages = {"ua", "ru", "en"};

// Every key the screens ask for.
constexpr auto kAllKeys = std::to_array<std::string_view>({
    "no_internet_warning_text",
    "no_internet_warning_restart_btn",
    "loading_vocabulary",
    "loading_data",
    "checking_words",
    "checking_word",
    "loading",
    "games_panel_sessions_text",
    "games_panel_empty",
    "games_panel_no_internet",
    "games_panel_letters_swap",
    "games_panel_skip_turn",
    "games_panel_no_opponent",
    "games_panel_code",
    "games_panel_local",
    "games_panel_last_turn",
    "games_panel_local_score",
    "games_panel_your_turn",
    "games_panel_his_turn",
    "games_panel_continue",
    "games_panel_player",
    "games_panel_computer",
    "start_new_game",
    "settings_title",
    "settings_subtitle",
    "settings_nick_change",
    "settings_nick_change_btn",
    "settings_fb_not_logged",
    "settings_fb_login",
    "settings_fb_logout",
    "settings_turn_off_sounds",
    "settings_turn_off_chat",
    "settings_turn_off_zoom",
    "settings_i_am_playing",
    "settings_all_languages",
    "settings_ua_languages",
    "settings_ru_languages",
    "settings_en_languages",
    "name_dialog_title",
    "name_dialog_question",
    "name_dialog_placeholder",
    "name_dialog_btn",
    "avatar_dialog_title",
    // The sign-in block without a sign-in service, and the avatar pictures' credits.
    "settings_sign_in_unavailable",
    "avatar_dialog_credits",
    "newgame_dialog_title",
    "newgame_dialog_no_internet",
    "newgame_dialog_max_sessions",
    "newgame_dialog_one_device_title",
    "newgame_dialog_one_device_descr",
    "newgame_dialog_warn_descr",
    "newgame_dialog_warn_new",
    "newgame_dialog_warn_cont",
    "newgame_dialog_friend_title",
    "newgame_dialog_friend_descr",
    "newgame_dialog_friend_choice_descr",
    "newgame_dialog_friend_code_descr",
    "newgame_dialog_friend_code_error",
    "newgame_dialog_internet_title",
    "newgame_dialog_internet_descr",
    "newgame_settings_dialog_title",
    "newgame_settings_dialog_title_few_words",
    "newgame_settings_dialog_descr_few_words",
    "newgame_settings_dialog_title_one_line",
    "newgame_settings_dialog_descr_one_line",
    "newgame_settings_dialog_points_bonus",
    "ratings_dialog_title",
    "ratings_dialog_day",
    "ratings_dialog_week",
    "ratings_dialog_month",
    "ratings_dialog_year",
    "ratings_dialog_all",
    "ratings_dialog_last_update",
    "history_dialog_title",
    "history_dialog_last_update",
    "history_dialog_empty",
    "history_item_btn",
    "history_item_win",
    "history_item_lose",
    "history_item_draw",
    "history_item_giveup_you",
    "history_item_giveup_opp",
    "history_item_timeout_opp",
    "history_item_timeout_you",
    "history_item_gameover_draw",
    "history_item_gameover_win",
    "history_item_gameover_lose",
    "rate_game_title",
    "rate_game_content",
    "rate_game_btn",
    "rate_game_dontwant",
    "exit_confirm_title",
    "exit_confirm_text",
    "player_info_title",
    "player_info_notice",
    "player_info_level",
    "player_info_level_info",
    "player_info_all_times_title",
    "player_info_this_day_title",
    "player_info_this_week_title",
    "player_info_this_month_title",
    "player_info_this_year_title",
    "player_info_wins",
    "player_info_losts",
    "player_info_draws",
    "player_info_games_completed",
    "player_info_avg_turn_time",
    "player_info_current_position",
    "player_info_best_position",
    "player_info_best_position_day",
    "player_info_best_position_week",
    "player_info_best_position_month",
    "player_info_best_position_year",
    "player_info_best_turn",
    "player_info_points_got",
    "player_info_rating_points",
    "new_level_dialog_title",
    "new_level_dialog_text",
    "new_level_dialog_btn",
    "help_dialog_title",
    "help_dialog_rules_btn",
    "help_dialog_languages_btn",
    "help_dialog_contacts_btn",
    "help_dialog_versions_btn",
    "help_dialog_ratings_btn",
    "help_dialog_levels_btn",
    "help_dialog_mail_btn",
    "help_dialog_rules_text",
    "help_dialog_languages_text",
    "help_dialog_contacts_text",
    "help_dialog_versions_text",
    "help_dialog_ratings_text",
    "help_dialog_levels_text",
    "dictionary_dialog_found",
    "dictionary_dialog_not_found",
    "dictionary_dialog_words_in_dict",
    "dictionary_dialog_sending",
    "dictionary_dialog_sent_success",
    "meanings_dialog_no_words",
    "meanings_dialog_content_start",
    "meanings_dialog_plural",
    "meanings_dialog_geo",
    "meanings_dialog_proper",
    "meanings_dialog_caress",
    "new_version_dialog_title",
    "new_version_dialog_text",
    "new_version_dialog_button",
    "timeline_item_swap",
    "timeline_item_skip",
    "timeline_item_giveup",
    "timeline_item_gameover",
    "timeline_item_timeout",
    "timeline_item_turn_log",
    "game_opponents_turn",
    "game_preapply_info",
    "game_error_letters_joined",
    "game_error_first_word_center",
    "game_error_one_line",
    "game_error_gaps",
    "game_error_connection_words",
    "game_error_no_more_letters",
    "game_error_place_letters",
    "game_error_last_turn",
    "game_error_word_not_found",
    "game_propose_to_add",
    "game_letters_left",
    "game_ended",
    "game_player_turn_local",
    "game_computer_turn_local",
    "game_player_turn",
    "game_confirm_skip",
    "game_confirm_giveup",
    "game_player_wins",
    "game_back_to_menu",
    "game_local_player_short",
    "game_swap_text",
    "game_swap_tip",
    "game_propose_btn",
    "game_main_menu",
    "game_menu_history",
    "game_menu_chat",
    "game_menu_meanings",
    "game_menu_vocabulary",
    "game_menu_skip",
    "game_menu_giveup",
    "game_vocabulary_wordcheck",
    "game_vocabulary_wordcheck_check",
    "game_vocabulary_proposal_no_internet",
    "game_vocabulary_proposal_descr",
    "game_vocabulary_proposal_btn",
    "game_joker_title",
    "game_onedevice_game_name",
    "game_onedevice_players_count",
    "game_chat_message_placeholder",
    "game_premium_tile_word",
    "game_premium_tile_letter",
    "chat_send_too_many",
    "chat_send_muted",
    "chat_send_refused",
    "chat_reported",
    "game_vocabulary_proposal_placeholder",
    // The Internet game's messages.
    "game_save_refused",
    "game_save_refused_illegal",
    "game_save_refused_words",
    "game_save_refused_not_your_turn",
    "game_save_refused_game_over",
    "game_save_refused_turn_taken",
    "game_save_refused_sessions",
    "game_save_refused_try_again",
    "game_save_refused_no_game",
    "game_result_you_won",
    "game_result_player_won",
    "game_result_draw",
    "game_opponent_skipped",
    "game_opponent_swapped",
    // The rematch.
    "game_rematch",
    "rematch_offered_to_you",
    "rematch_already",
    "rematch_declined",
    "rematch_gone",
    "rematch_invitation_title",
    "rematch_invitation_text",
    "rematch_accept",
    "rematch_decline",
    "rematch_notice_close",
    "rematch_language_ua",
    "rematch_language_ru",
    "rematch_language_en",
    // The menu's notices of failures out of sight.
    "menu_notice_close",
    "new_player_refused_title",
    "new_player_refused_text",
    "new_player_retry_in",
    "new_player_retry_later",
    "menu_save_refused_game",
    "menu_save_refused_new_game",
    "menu_save_refused_open",
    "menu_save_refused_not_created",
    // The statistics' head-to-head block and the ratings without rows.
    "player_info_head_to_head_title",
    "player_info_head_to_head_summary",
    "player_info_head_to_head_empty",
    "ratings_dialog_empty",
    // The computer seats, the hints and the review.
    "game_seat_person",
    "game_seat_strong",
    "game_seat_medium",
    "game_seat_weak",
    "game_seat_computer_short",
    "game_onedevice_hints_count",
    "game_need_a_person",
    "game_computer_unavailable",
    "game_no_hints_left",
    "game_hint_no_move",
    "game_review",
    "game_review_played",
    "game_review_best",
    "game_review_lost",
    "game_review_swap",
    "game_review_skip",
    "game_review_give_up",
    "game_review_none",
    "game_review_showing_played",
    "game_review_showing_best",
    "game_computer_thinking",
    // The unseen tiles.
    "game_unseen_title",
    "game_unseen_count",
    "game_unseen_count_bag_empty",
    "yes",
    "no",
    "start",
    "create",
    "join",
    "cancel",
    "hours",
    "hours_short",
    "minutes",
    "minutes_short",
    "newgame_dialog_friend_code_placeholder",
    "game_vocabulary_word_placeholder",
    // The settings' colour scheme.
    "settings_colour_scheme",
    "settings_colour_scheme_system",
    "settings_colour_scheme_light",
    "settings_colour_scheme_dark",
    // What a screen reader says.
    "access_close",
    "access_stats",
    "access_history",
    "access_ratings",
    "access_settings",
    "access_help",
    "access_game_menu",
    "access_home",
    "access_swap",
    "access_shuffle",
    "access_recall",
    "access_apply",
    "access_hint",
    "access_send",
    "access_report",
    "access_swap_confirm",
    "access_cancel",
    "access_players_fewer",
    "access_players_more",
    "access_hints_fewer",
    "access_hints_more",
    "access_start_game",
    "access_restart",
    "access_review",
    "access_unseen",
    "access_avatars",
    "access_avatar",
    "access_player_details",
    "access_language_ua",
    "access_language_ru",
    "access_language_en",
    "access_premium_word3",
    "access_premium_word2",
    "access_premium_letter3",
    "access_premium_letter2",
    "access_centre",
    "access_empty",
    "access_tile",
    "access_joker",
    "access_joker_as",
    "access_laid_now",
    "access_on_cell",
    "access_rack_tile",
    "access_swap_marked",
    "access_seat",
    "access_seat_to_move",
    // the hand-off cover of one-device games
    "game_handoff_pass",
    "game_handoff_tap",
    "settings_turn_off_handoff",
});

// A table whose interface language the test sets.
class LanguageTest : public ::testing::Test {
 protected:
  // Declared before table because the table's language source reads it through this; it is
  // therefore built first and destroyed last.
  std::string current = "en";
  // The lambda is asked for the language instead of a copy being handed over, so assigning current
  // affects the very next lookup. The empty third setting means that no callback is given.
  Language table{Language::Settings{[this] { return current; }, "help@verdano.test", {}}};

  const std::string& text(std::string_view language, std::string_view key) {
    // The language stays set after the call, so a later direct call on table uses the one asked
    // for last.
    current = std::string(language);
    return table.getString(key);
  }
};

// --- Completeness -----------------------------------------------------------

TEST_F(LanguageTest, HoldsExactlyTheThreeLanguagesInOrder) {
  std::vector<std::string> codes;
  for (const auto& [code, texts] : table.l()) codes.push_back(code);
  EXPECT_THAT(codes, ::testing::ElementsAre("ua", "ru", "en"));
}

TEST_F(LanguageTest, EveryLanguageHoldsExactlyTheKnownKeys) {
  // Sets are compared whole, so a key absent from a language and a key unknown to the list both
  // fail. A new text therefore needs its key added to kAllKeys and a row in each language.
  const std::set<std::string> expected(kAllKeys.begin(), kAllKeys.end());
  // A set drops duplicates silently, so a key listed twice shows only as a difference in size.
  ASSERT_EQ(expected.size(), kAllKeys.size()) << "the key list itself repeats a key";
  for (const auto& [code, texts] : table.l()) {
    std::set<std::string> actual;
    for (const auto& [key, value] : texts) actual.insert(key);
    EXPECT_EQ(actual, expected) << code;
  }
}

// --- Per-key checks over all keys ---------------------------------------------

// Decodes UTF-8; nullopt for a malformed sequence.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    // The high bits of the lead byte give the length, its low bits the top of the code point. For
    // the Ukrainian letter U+0456, bytes D1 96: D1 & E0 is C0, so one more byte follows and cp
    // starts as 11 hex; 96 & 3F is 16 hex, and 11 shifted left by six, joined with 16, gives 456.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      // Reached by a continuation byte standing where a character should start, and by lead bytes
      // from F8 upwards.
      return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
      // The text ends inside a sequence; without this check the next line would read past the end.
      if (i + k >= s.size()) return std::nullopt;
      const auto c = static_cast<unsigned char>(s[i + k]);
      // Continuation bytes have the form 10xxxxxx; anything else means that the sequence was
      // broken off.
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    // Steps over the lead byte and its continuation bytes, so the next round starts at a lead byte
    // again.
    i += 1 + extra;
  }
  return out;
}

// Gives the matches from left to right, without overlap, as copies that do not depend on the text
// afterwards. The list is empty when nothing matches.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back(it->str());
  return found;
}

// Word order differs between languages, so placeholders, tags and numbers are compared sorted,
// with their repeats kept. The argument is taken by value, which leaves the caller's list as it
// was.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The first alternative takes a whole pair with its content, the second a brace left alone: "{0}
// {" gives "{0}" and "{". A stray brace thus shows up as a token of its own and does not go
// unnoticed.
const std::regex kBraceToken(R"(\{[^{}]*\}|[{}])");
const std::regex kTag(R"(<[^<>]*>)");
// The whole markup the texts may use. It is matched against a complete tag, so a new colour or tag
// has to be added here before a text can hold it.
const std::regex kKnownTag(R"(<(b|/b|color=(green|red|yellow|lime)|/color|size=[0-9]+|/size)>)");

// Tags of one text, in order; fails the test on unknown or unbalanced tags.
std::vector<std::string> checkedTags(std::string_view language, std::string_view key, const std::string& text) {
  const std::vector<std::string> tags = matches(text, kTag);
  // A stack of the tags still open. A closing tag must match the one opened last, so crossed pairs
  // such as "<b><size=20>x</b></size>" fail although each tag has its partner.
  std::vector<std::string> open;
  for (const std::string& tag : tags) {
    EXPECT_TRUE(std::regex_match(tag, kKnownTag)) << language << " " << key << ": unknown tag " << tag;
    // Cuts the bare name out of the tag. In "<color=green>" it starts at 1 and "=" is at 6, so
    // five characters are taken; in "</color>" it starts at 2 and ">" is at 7, again five. Both
    // give "color" and can be compared.
    const std::string name = tag.substr(tag[1] == '/' ? 2 : 1, tag.find_first_of("=>") - (tag[1] == '/' ? 2 : 1));
    if (tag[1] != '/') {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      // The stack is left alone here, so a wrongly placed closing tag can also cause the report
      // below that a tag was left open.
      ADD_FAILURE() << language << " " << key << ": " << tag << " closes nothing open";
    } else {
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty()) << language << " " << key << ": tag left open";
  // Once the complete tags are gone, any angle bracket that remains belongs to a tag cut short or
  // to plain text, and neither may occur.
  const std::string bare = std::regex_replace(text, kTag, "");
  EXPECT_EQ(bare.find_first_of("<>"), std::string::npos) << language << " " << key << ": stray angle bracket";
  return tags;
}

// Combines the table fixture with a key as parameter, so each key runs as a test of its own and a
// failure names it.
class EveryKey : public LanguageTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(EveryKey, HasMatchingTextsInAllLanguages) {
  const std::string_view key = GetParam();
  // Optional, because an empty list is a valid reference: a text without placeholders in ua must
  // have none in the other languages either. Emptiness could not tell that from "not yet read".
  std::optional<std::vector<std::string>> firstPlaceholders;
  std::optional<std::vector<std::string>> firstTags;
  for (std::string_view language : kLanguages) {
    const std::string& value = text(language, key);
    EXPECT_FALSE(value.empty()) << language;
    EXPECT_TRUE(decodeUtf8(value).has_value()) << language << ": malformed UTF-8";

    const std::vector<std::string> braces = sorted(matches(value, kBraceToken));
    for (const std::string& token : braces) {
      // No text takes more than two arguments, so {0} and {1} are the only tokens let through; a
      // third would need this check widened.
      EXPECT_TRUE(token == "{0}" || token == "{1}") << language << ": stray brace token " << token;
    }
    const std::vector<std::string> tags = sorted(checkedTags(language, key, value));
    // The first round, ua, only stores its lists; the later rounds are compared with them. That is
    // why the messages speak of differing from ua.
    if (!firstPlaceholders) {
      firstPlaceholders = braces;
      firstTags = tags;
    } else {
      EXPECT_EQ(braces, *firstPlaceholders) << language << " differs from ua in placeholders";
      EXPECT_EQ(tags, *firstTags) << language << " differs from ua in markup";
    }
  }
}

// The key itself is the test's name. GoogleTest requires such names to be unique and made of
// letters, digits and underscores, so a key with a dash or a dot would not do here.
INSTANTIATE_TEST_SUITE_P(Language, EveryKey, ::testing::ValuesIn(kAllKeys),
                         [](const auto& info) { return std::string(info.param); });

// --- Placeholders -------------------------------------------------------------

struct PlaceholderCase {
  std::string_view key;
  // Written in sorted order, since it is compared with a sorted list. A placeholder used twice in
  // a text would have to be listed twice.
  std::vector<std::string> placeholders;
};

// Works in both directions: a key with a row must hold exactly its placeholders, and a key without
// one must hold none. The per-key test would not notice a placeholder dropped from all three
// languages at once; this one does.
TEST_F(LanguageTest, OnlyTheArgumentRowsHoldPlaceholders) {
  const std::vector<PlaceholderCase> withArguments = {
      {"games_panel_sessions_text", {"{0}", "{1}"}},
      {"games_panel_code", {"{0}"}},
      {"newgame_dialog_internet_descr", {"{0}"}},
      {"newgame_settings_dialog_points_bonus", {"{0}"}},
      {"ratings_dialog_last_update", {"{0}"}},
      {"history_item_giveup_you", {"{0}"}},
      {"player_info_level", {"{0}"}},
      {"player_info_level_info", {"{0}", "{1}"}},
      {"player_info_head_to_head_title", {"{0}"}},
      {"player_info_head_to_head_summary", {"{0}", "{1}"}},
      {"new_level_dialog_text", {"{0}"}},
      {"help_dialog_languages_text", {"{0}"}},
      {"help_dialog_versions_text", {"{0}"}},
      {"help_dialog_ratings_text", {"{0}"}},
      {"timeline_item_turn_log", {"{0}", "{1}"}},
      {"game_opponents_turn", {"{0}"}},
      {"game_preapply_info", {"{0}", "{1}"}},
      {"game_player_turn_local", {"{0}"}},
      {"game_computer_turn_local", {"{0}"}},
      {"game_handoff_pass", {"{0}"}},
      {"game_player_turn", {"{0}"}},
      {"game_player_wins", {"{0}"}},
      {"game_save_refused_words", {"{0}"}},
      {"game_result_player_won", {"{0}"}},
      {"game_seat_person", {"{0}"}},
      {"game_seat_strong", {"{0}"}},
      {"game_seat_medium", {"{0}"}},
      {"game_seat_weak", {"{0}"}},
      {"game_review_lost", {"{0}"}},
      {"game_review_showing_played", {"{0}"}},
      {"game_review_showing_best", {"{0}"}},
      {"game_unseen_count", {"{0}"}},
      {"game_unseen_count_bag_empty", {"{0}"}},
      {"game_opponent_skipped", {"{0}"}},
      {"game_opponent_swapped", {"{0}"}},
      {"access_tile", {"{0}", "{1}"}},
      {"access_joker_as", {"{0}"}},
      {"access_on_cell", {"{0}", "{1}"}},
      {"access_seat", {"{0}", "{1}"}},
      {"rematch_offered_to_you", {"{0}"}},
      {"rematch_declined", {"{0}"}},
      {"rematch_invitation_text", {"{0}", "{1}"}},
      {"new_player_retry_in", {"{0}"}},
      {"menu_save_refused_game", {"{0}"}},
  };
  for (std::string_view key : kAllKeys) {
    const auto row = std::find_if(withArguments.begin(), withArguments.end(),
                                  [&](const PlaceholderCase& c) { return c.key == key; });
    // A key without a row expects the empty list, which makes a forgotten row fail as soon as its
    // text has a placeholder.
    const std::vector<std::string> expected = row == withArguments.end() ? std::vector<std::string>{} : row->placeholders;
    for (std::string_view language : kLanguages) {
      EXPECT_EQ(sorted(matches(text(language, key), kBraceToken)), expected) << language << " " << key;
    }
  }
}

// The rating formula is shown in bold.
TEST_F(LanguageTest, RatingFormulaIsBoldInEveryLanguage) {
  for (std::string_view language : kLanguages) {
    // The tags enclose the placeholder itself, so whatever formula is put in appears bold without
    // carrying markup of its own.
    EXPECT_THAT(text(language, "help_dialog_ratings_text"), ::testing::HasSubstr("<b>{0}</b>")) << language;
  }
}

// --- Quoted texts -------------------------------------------------------------

struct QuotedText {
  std::string_view language;
  std::string_view key;
  std::string_view text;
};

// Compares whole texts byte for byte, including line breaks, markup and the two leading spaces of
// start_new_game. The quotes are English except for the units of time, which are given in all
// three languages. Rewording one of these texts means changing it here too.
TEST_F(LanguageTest, QuotedTextsAreVerbatim) {
  const std::vector<QuotedText> quoted = {
      {"en", "games_panel_sessions_text",
       "You can create up to {0} simultaneous game sessions over the Internet. Currently you have {1}."},
      {"en", "games_panel_code", "Connection code:\n{0}"},
      {"en", "newgame_dialog_internet_descr",
       "The game will automatically connect you to another player. For one turn each player has up to 24 hours. "
       "You can create up to {0} simultaneous sessions with random rivals."},
      {"en", "newgame_settings_dialog_points_bonus", "Points x{0}"},
      {"en", "ratings_dialog_last_update", "Last update: {0} m. ago"},
      {"en", "history_item_giveup_you", "You gave up. Winner - {0}."},
      {"en", "player_info_level", "Level {0}"},
      {"en", "player_info_level_info", "{0} of {1} points scored"},
      {"en", "new_level_dialog_text",
       "You have reached level {0}! All players see your level in the ratings and in your statistics window."},
      {"en", "timeline_item_turn_log", "Added <color=green>{0}</color> for <color=green>{1}</color> points."},
      {"en", "game_opponents_turn",
       "Opponent's turn.\nIf he doesn't respond within {0}, the game will automatically end with a victory."},
      {"en", "game_preapply_info", "Dictionary check is successful! Apply \"{0}\" for {1} points?"},
      {"en", "game_player_turn_local", "PLAYER {0} TURN"},
      {"en", "game_player_turn", "{0}'S TURN"},
      {"en", "game_player_wins", "PLAYER {0} WINS!"},
      {"en", "no_internet_warning_text", "Bad connection.\nTrying to reconnect..."},
      {"en", "no_internet_warning_restart_btn", "Exit to menu"},
      {"en", "games_panel_no_internet",
       "<color=yellow>No connection :(</color>\nThe game is now offline (no internet, or something is wrong with "
       "our server). Most functions are not available in this mode. Only the ability to play on one device works."},
      {"en", "games_panel_no_opponent", "The opponent has not connected yet."},
      {"en", "newgame_dialog_max_sessions",
       "The maximum number of simultaneous games has been reached. You can start a new game as soon as at least "
       "one of the current ones is completed."},
      {"en", "newgame_dialog_friend_code_error", "This code is not valid"},
      {"en", "game_vocabulary_proposal_no_internet",
       "In order to suggest changes to the dictionary, you need an internet connection :("},
      {"en", "game_error_letters_joined", "LETTERS MUST BE CONNECTED"},
      {"en", "game_error_first_word_center", "THE FIRST WORD MUST CROSS THE CENTRAL CELL"},
      {"en", "game_error_one_line", "LETTERS SHOULD BE ONE LINE"},
      {"en", "game_error_gaps", "LETTERS MUST NOT HAVE SPACES"},
      {"en", "game_error_connection_words", "NO CONNECTION WITH PREVIOUS WORDS"},
      {"en", "game_error_no_more_letters", "NOT ENOUGH LETTERS"},
      {"en", "game_error_place_letters", "YOU HAVE TO PLACE LETTERS FIRST"},
      {"en", "game_error_last_turn", "OPPONENT HAS NO LETTERS ANYMORE. THIS IS THE LAST CHANCE"},
      {"en", "game_error_word_not_found", "WORD NOT FOUND IN THE DICTIONARY"},
      {"en", "newgame_dialog_friend_title", "With a friend"},
      {"en", "newgame_dialog_internet_title", "Random opponent"},
      {"en", "game_onedevice_game_name", "VERDANO"},
      {"en", "game_local_player_short", "P"},
      {"en", "start_new_game", "  Start new game"},
      {"en", "settings_title", "Settings"},
      {"en", "game_confirm_skip", "Are you sure you want to skip turn?"},
      {"en", "game_confirm_giveup", "Give up?"},
      {"en", "game_ended", "The game is finished"},
      {"ua", "hours", "год."},
      {"ru", "hours", "ч."},
      {"en", "hours", "h"},
      {"ua", "hours_short", "г"},
      {"ru", "hours_short", "ч"},
      {"en", "hours_short", "h"},
      {"ua", "minutes", "хв."},
      {"ru", "minutes", "мин."},
      {"en", "minutes", "m."},
      {"ua", "minutes_short", "хв"},
      {"ru", "minutes_short", "м"},
      {"en", "minutes_short", "m"},
  };
  for (const QuotedText& q : quoted) {
    EXPECT_EQ(text(q.language, q.key), q.text) << q.language << " " << q.key;
  }
}

TEST_F(LanguageTest, RelatedRowsAgreeInEveryLanguage) {
  // Some texts repeat others by name. Comparing them inside one language catches a label that was
  // renamed in its own row but not in the notice or help text that mentions it.
  for (std::string_view language : kLanguages) {
    EXPECT_EQ(text(language, "settings_subtitle"), text(language, "settings_title")) << language;
    // The offline notice names the two Internet game types by their titles.
    const std::string notice = text(language, "newgame_dialog_no_internet");
    EXPECT_THAT(notice, ::testing::HasSubstr(text(language, "newgame_dialog_friend_title"))) << language;
    EXPECT_THAT(notice, ::testing::HasSubstr(text(language, "newgame_dialog_internet_title"))) << language;
    // Counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so the length of
    // the string itself would be 2 for a single letter.
    EXPECT_EQ(decodeUtf8(text(language, "game_local_player_short"))->size(), 1u) << language;
    // Help texts name the rule variants and buttons by their labels.
    const std::string rules = text(language, "help_dialog_rules_text");
    EXPECT_THAT(rules, ::testing::HasSubstr(text(language, "newgame_settings_dialog_title_few_words"))) << language;
    EXPECT_THAT(rules, ::testing::HasSubstr(text(language, "newgame_settings_dialog_title_one_line"))) << language;
    EXPECT_THAT(text(language, "help_dialog_ratings_text"),
                ::testing::HasSubstr(text(language, "newgame_settings_dialog_title_one_line")))
        << language;
    EXPECT_THAT(text(language, "help_dialog_contacts_text"), ::testing::HasSubstr(text(language, "game_propose_btn")))
        << language;
  }
}

// Translations keep every number of the text: limits, scores, hours.
TEST_F(LanguageTest, NumbersAgreeAcrossLanguages) {
  // Takes every run of digits, also those in placeholders and tags. The internet game's
  // description holds 24 and {0}, which gives "0" and "24" after sorting. The order is that of
  // strings, not of values, which does no harm as both sides are sorted alike.
  const std::regex digits("[0-9]+");
  for (std::string_view key : kAllKeys) {
    const std::vector<std::string> ua = sorted(matches(text("ua", key), digits));
    EXPECT_EQ(sorted(matches(text("ru", key), digits)), ua) << "ru " << key;
    EXPECT_EQ(sorted(matches(text("en", key), digits)), ua) << "en " << key;
  }
}

// --- Support address ----------------------------------------------------------

TEST_F(LanguageTest, ContactsGiveTheConfiguredSupportAddress) {
  for (std::string_view language : kLanguages) {
    // The fixture's address has to appear in the text, which shows that the table takes it from
    // its settings.
    EXPECT_THAT(text(language, "help_dialog_contacts_text"), ::testing::HasSubstr("help@verdano.test")) << language;
  }
  // Goes over every text and not only the contacts, so the marker cannot reach the screen from any
  // other row.
  for (const auto& [code, texts] : table.l()) {
    for (const auto& [key, value] : texts) {
      EXPECT_EQ(value.find("[support-email]"), std::string::npos) << code << " " << key;
    }
  }
}

TEST(LanguageSupportAddress, UnsetAddressFallsBackToTheBuildDefault) {
  // The empty second setting stands for an address nobody configured. The expected text is joined
  // from adjacent literals, which works only while VERDANO_SUPPORT_EMAIL is defined as a string
  // literal.
  Language table(Language::Settings{[] { return std::string("en"); }, "", {}});
  EXPECT_THAT(table.getString("help_dialog_contacts_text"), ::testing::HasSubstr("<b>" VERDANO_SUPPORT_EMAIL "</b>"));
}

// --- Letters of each language -------------------------------------------------

bool isCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
// Plain ASCII letters only. Digits, punctuation and accented letters are neither Latin nor
// Cyrillic here, so they end a word in wordsOf.
bool isLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The way back from decodeUtf8, for messages and for comparing words. It writes one to three
// bytes, enough for the Latin and Cyrillic letters passed to it: U+0456 takes the middle branch
// and becomes D1 96 again.
std::string toUtf8(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t c : cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Words (runs of letters, apostrophes inside) of a text without its markup.
std::vector<std::vector<char32_t>> wordsOf(const std::string& text) {
  // Tags become a space and not nothing, so that the words on either side of a tag do not run
  // together into one, which could look like a mixed word.
  const auto cps = decodeUtf8(std::regex_replace(text, kTag, " "));
  // The last element is the word being built. Starting with one empty word means that words.back()
  // exists from the first letter on.
  std::vector<std::vector<char32_t>> words(1);
  if (!cps) return {};
  for (std::size_t i = 0; i < cps->size(); ++i) {
    const char32_t c = (*cps)[i];
    const bool letter = isCyrillic(c) || isLatin(c);
    // An apostrophe belongs to a word only between two letters, as in "з'єднання". At the start or
    // end of a word it acts as a quotation mark and separates. The bound on i is tested before the
    // next character is read.
    const bool inner = c == U'\'' && !words.back().empty() && i + 1 < cps->size() &&
                       (isCyrillic((*cps)[i + 1]) || isLatin((*cps)[i + 1]));
    if (letter || inner) {
      words.back().push_back(c);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  // Text that ends in a separator, or has no letters at all, leaves an empty word at the end; it
  // is dropped so that callers may read the first letter of any word.
  if (words.back().empty()) words.pop_back();
  return words;
}

TEST_F(LanguageTest, EachLanguageUsesOnlyItsOwnLetters) {
  // Letters found in one of the two Cyrillic alphabets but not in the other. One of them in the
  // wrong language's text points to a word left untranslated or mistyped.
  const std::u32string russianOnly = U"ыэъёЫЭЪЁ";
  const std::u32string ukrainianOnly = U"іїєґІЇЄҐ";
  // Latin words a Cyrillic text may hold: a brand, the formula's terms, the multiplier sign.
  const std::set<std::string> latinInCyrillic = {"Facebook", "PP", "WP", "LP", "x"};
  for (std::string_view key : kAllKeys) {
    for (std::string_view language : kLanguages) {
      const auto cps = decodeUtf8(text(language, key));
      ASSERT_TRUE(cps.has_value()) << language << " " << key;
      for (char32_t c : *cps) {
        if (language == "ua") {
          EXPECT_EQ(russianOnly.find(c), std::u32string::npos) << key << ": " << toUtf8({c});
        } else if (language == "ru") {
          EXPECT_EQ(ukrainianOnly.find(c), std::u32string::npos) << key << ": " << toUtf8({c});
        } else {
          EXPECT_FALSE(isCyrillic(c)) << key << ": " << toUtf8({c});
        }
      }
      // The rest looks for Latin letters among Cyrillic ones, which has no meaning for English;
      // its own rule, no Cyrillic at all, was checked above.
      if (language == "en") continue;
      // The configured address is the deployment's, not a text of ours.
      const std::string prose = std::regex_replace(text(language, key), std::regex("help@verdano\\.test"), " ");
      for (const auto& word : wordsOf(prose)) {
        const bool anyLatin = std::any_of(word.begin(), word.end(), isLatin);
        const bool anyCyrillic = std::any_of(word.begin(), word.end(), isCyrillic);
        // Latin and Cyrillic share letter shapes such as C and С, so a mixed word looks right on
        // screen, yet searches and comparisons fail on it.
        EXPECT_FALSE(anyLatin && anyCyrillic) << language << " " << key << ": mixed word " << toUtf8(word);
        // A mixed word has already been reported, so only purely Latin words are held against the
        // list. From "x{0}" the word is "x", which the list allows.
        if (anyLatin && !anyCyrillic) {
          EXPECT_TRUE(latinInCyrillic.contains(toUtf8(word)))
              << language << " " << key << ": Latin word " << toUtf8(word);
        }
      }
    }
  }
}

// The word splitter must see a look-alike letter inside a Cyrillic word.
TEST(LanguageLetters, WordSplitterFindsMixedWords) {
  // The C of the first word is Latin and the rest Cyrillic, which the eye cannot see. The tags,
  // digits and braces belong to no word, so three words remain, and the apostrophe does not split
  // the second.
  const auto words = wordsOf("<b>Cлово</b> з'єднання x{0}");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_TRUE(isLatin(words[0][0]) && isCyrillic(words[0][1]));
  EXPECT_EQ(toUtf8(words[1]), "з'єднання");
  EXPECT_EQ(toUtf8(words[2]), "x");
}

// --- Lookup -------------------------------------------------------------------

TEST_F(LanguageTest, LookupFollowsTheLanguageAtTheMomentOfTheCall) {
  // One table answers in three languages without being rebuilt, so it must not hold on to the
  // language of its construction or of an earlier call.
  current = "ua";
  EXPECT_EQ(table.getString("yes"), "Так");
  current = "ru";
  EXPECT_EQ(table.getString("yes"), "Да");
  current = "en";
  EXPECT_EQ(table.getString("yes"), "Yes");
}

TEST_F(LanguageTest, MissingKeyFailsWithoutFallback) {
  for (std::string_view language : kLanguages) {
    current = std::string(language);
    EXPECT_THROW(table.getString("no_such_key"), Language::MissingKey) << language;
    EXPECT_THROW(table.getString(""), Language::MissingKey) << language;
    // Both formatting overloads are tried, as each has to pass the lookup's exception on and not
    // format an empty text.
    EXPECT_THROW(table.getFormattedString("no_such_key", "1"), Language::MissingKey) << language;
    EXPECT_THROW(table.getFormattedString("no_such_key", "1", "2"), Language::MissingKey) << language;
  }
  // Neither another language nor the key stands in for a language the table lacks.
  for (const char* language : {"de", "", "UA", "none"}) {
    // Language codes must match exactly: "UA" in capitals is as unknown as "de", and an empty code
    // does not mean a default language.
    current = language;
    EXPECT_THROW(table.getString("yes"), Language::MissingKey) << language;
  }
}

TEST_F(LanguageTest, MissingKeyNamesKeyAndLanguage) {
  current = "ru";
  // Written as try and catch because the message is examined, which EXPECT_THROW alone does not
  // allow. The language is ru, not the fixture's en, so the name in the message must come from the
  // lookup.
  try {
    table.getString("no_such_key");
    // Reached only if no exception came; without it the test would pass silently in that case.
    FAIL() << "no error";
  } catch (const Language::MissingKey& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("no_such_key"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("ru"));
  }
}

// --- Formatting ---------------------------------------------------------------

struct FormatCase {
  std::string_view name;
  std::string_view text;
  // May hold fewer or more values than the text has placeholders; the cases cover both.
  std::vector<std::string_view> values;
  std::string_view expected;
};

// The number in a placeholder picks the value, whatever its place in the text. The text is gone
// through once: "{0}-{1}" with "{1}" and "B" gives "{1}-B", whereas replacing one placeholder
// after the other would give "B-B". A placeholder without a value stays visible, a spare value is
// ignored, and "{x}", "{12}" and a cut "{0" are ordinary text.
TEST(LanguageFormat, SubstitutesPlaceholders) {
  const std::vector<FormatCase> cases = {
      {"one value", "Level {0}", {"7"}, "Level 7"},
      {"two values", "{0} of {1} points", {"10", "20"}, "10 of 20 points"},
      {"order of the text, not of the values", "{1} then {0}", {"a", "b"}, "b then a"},
      {"repeated placeholder", "{0} and {0}", {"z"}, "z and z"},
      {"value left without placeholder", "Give up?", {"unused"}, "Give up?"},
      {"missing second value stays visible", "{0} of {1}", {"10"}, "10 of {1}"},
      {"no values at all", "PLAYER {0} WINS!", {}, "PLAYER {0} WINS!"},
      {"inserted value is not scanned again", "{0}-{1}", {"{1}", "B"}, "{1}-B"},
      {"empty value", "[{0}]", {""}, "[]"},
      {"Cyrillic around", "Рівень {0}!", {"3"}, "Рівень 3!"},
      {"multi-line", "Connection code:\n{0}", {"123456"}, "Connection code:\n123456"},
      {"not a placeholder", "{x} {12} { } {", {"a"}, "{x} {12} { } {"},
      {"cut placeholder at the end", "ends with {0", {"a"}, "ends with {0"},
      {"empty text", "", {"a"}, ""},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(formatText(c.text, c.values), c.expected) << c.name;
  }
}

TEST_F(LanguageTest, FormatsTableTexts) {
  EXPECT_EQ(table.getFormattedString("games_panel_code", "123456"), "Connection code:\n123456");
  EXPECT_EQ(table.getFormattedString("player_info_level_info", "10", "20"), "10 of 20 points scored");
  // The overload with one value leaves {1} standing, so a call with too few arguments shows on
  // screen and does not fail.
  EXPECT_EQ(table.getFormattedString("player_info_level_info", "10"), "10 of {1} points scored");
  current = "ua";
  EXPECT_EQ(table.getFormattedString("player_info_level", "5"), "Рівень 5");
  for (std::string_view language : kLanguages) {
    current = std::string(language);
    // The Cyrillic word is put into all three languages, English included, since the value comes
    // from the game and not from the table. Each value must land between its colour tags.
    const std::string line = table.getFormattedString("timeline_item_turn_log", "СЛОВО", "42");
    EXPECT_THAT(line, ::testing::HasSubstr("<color=green>СЛОВО</color>")) << language;
    EXPECT_THAT(line, ::testing::HasSubstr("<color=green>42</color>")) << language;
  }
}

// --- Single instance ----------------------------------------------------------

TEST(LanguageInstance, FirstTableStaysTheInstance) {
  // The tables of the other tests must be gone by now, otherwise first would not become the
  // instance and the rest would test something else.
  ASSERT_EQ(Language::instance, nullptr);
  // The counters and language strings are declared before the tables because the lambdas hold
  // references to them; in this order they outlive both tables.
  int firstDestroyed = 0;
  int secondDestroyed = 0;
  std::string firstLanguage = "ua";
  std::string secondLanguage = "en";
  // The third setting is a callback by which a table asks for its own removal. It is called during
  // construction when another table is already the instance, which is why only the second counter
  // reaches 1.
  auto first = std::make_unique<Language>(
      Language::Settings{[&] { return firstLanguage; }, "a@b.test", [&] { ++firstDestroyed; }});
  EXPECT_EQ(Language::instance, first.get());

  auto second = std::make_unique<Language>(
      Language::Settings{[&] { return secondLanguage; }, "a@b.test", [&] { ++secondDestroyed; }});
  EXPECT_EQ(Language::instance, first.get());
  EXPECT_TRUE(first->alive());
  EXPECT_FALSE(second->alive());
  EXPECT_EQ(secondDestroyed, 1);
  EXPECT_EQ(firstDestroyed, 0);
  // The second still builds its whole table, although nothing reads it.
  EXPECT_EQ(second->l().size(), 3u);
  EXPECT_EQ(second->l().find("en")->size(), kAllKeys.size());
  // The second table's source says "en", so the Ukrainian answer proves that the lookup went to
  // the first table with its own source.
  EXPECT_EQ(Language::instance->getString("yes"), "Так");

  // The surplus table goes first: its destruction must not clear an instance that is not its own.
  // Only when the first goes does the pointer become null.
  second.reset();
  EXPECT_EQ(Language::instance, first.get());
  first.reset();
  EXPECT_EQ(Language::instance, nullptr);

  // With the pointer cleared, the next table takes the place, as is needed when a restart builds
  // the application state again.
  Language third(Language::Settings{[] { return std::string("ru"); }, "a@b.test", {}});
  EXPECT_EQ(Language::instance, &third);
  EXPECT_EQ(Language::instance->getString("yes"), "Да");
}

TEST(LanguageInstance, NeedsTheSourceOfTheInterfaceLanguage) {
  // Default settings hold an empty function for the language, which is refused at construction and
  // not at the first lookup. The pointer must still be null afterwards, since an object whose
  // constructor threw never came to exist.
  EXPECT_THROW({ Language unusable(Language::Settings{}); }, std::invalid_argument);
  EXPECT_EQ(Language::instance, nullptr);
}

}  // namespace
