/*
 * Shows a player's statistics from one server answer. showPlayerInfo() remembers the player, opens
 * the dialog in its loading state and sends the request; dataReceived() checks that the answer
 * still fits, fills the texts, builds the head-to-head rows and then swaps the loading sign for
 * the content. The level bar is animated apart from that: dataReceived() sets a target and
 * Update() moves the fill towards it frame by frame. layOut() comes after the rows, because the
 * statistics below are placed by the height of the list.
 */
#include "menu/player_details_dialog.h"

#include <utility>

#include "locale/language.h"
#include "menu/game_in_list.h"
#include "menu/player_stats_text.h"
#include "menu/row_stack.h"
#include "net/connection.h"
#include "net/local_date.h"
#include "platform/loop.h"
#include "platform/markup.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "state/global_data.h"
#include "views/avatar.h"

namespace {

// Used twice in layOut(): as the space below the list inside the head-to-head block, and as the
// distance from that block to the statistics.
constexpr float kBlockGap = 30;

std::string whole(const net::JsonReader& r, std::string_view key) { return std::to_string(r.integer(key)); }
std::string green(const std::string& value) { return "<color=green>" + value + "</color>"; }
std::string red(const std::string& value) { return "<color=red>" + value + "</color>"; }

// The server may send its closing tags JSON-escaped, as "<\\/color>".
std::string unescapedClosingTags(std::string text) {
  // The literal holds a single backslash, so 9 characters are replaced by 8. The search goes on
  // just past the replacement and does not read it again.
  const std::string from = "<\\/color>", to = "</color>";
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The server's best turn: the words as the player laid them and the points in
// its own colour tag. The words are a player's text, so only that one tag is
// let through as markup.
std::string bestWordMarkup(std::string text) {
  if (text.empty()) return "-";  // no turn scored yet
  text = unescapedClosingTags(std::move(text));
  const std::string open = "<color=green>", close = "</color>";
  // The last opening tag is taken, since the words before it may contain the same text. Unless the
  // closing tag stands at the very end, the whole text is escaped. The size test keeps the
  // unsigned subtraction from wrapping.
  const auto at = text.rfind(open);
  if (at == std::string::npos || text.size() < close.size() ||
      text.compare(text.size() - close.size(), close.size(), close) != 0) {
    return platform::escapeMarkup(text);
  }
  const std::string words = text.substr(0, at);
  // For "ab", the 13-character opening tag, "12" and the 8-character closing tag, the text is 25
  // long and at is 2, so the score has 25 - 8 - 2 - 13 = 2 characters.
  const std::string score = text.substr(at + open.size(), text.size() - close.size() - at - open.size());
  return platform::escapeMarkup(words) + open + platform::escapeMarkup(score) + close;
}

// The suffix completes the child names: "Day" finds "winsDay", "lostsDay" and so on.
PlayerDetailsDialog::Period periodObjects(const platform::Object& panel, const std::string& suffix) {
  PlayerDetailsDialog::Period p;
  p.wins = panel.find("wins" + suffix);
  p.losts = panel.find("losts" + suffix);
  p.draws = panel.find("draws" + suffix);
  p.games = panel.find("games" + suffix);
  p.points = panel.find("points" + suffix);
  p.ratingPoints = panel.find("ratingPoints" + suffix);
  p.currentPosition = panel.find("currentPosition" + suffix);
  p.maxPosition = panel.find("maxPosition" + suffix);
  return p;
}

}  // namespace

PlayerDetailsDialog::PlayerDetailsDialog(platform::Services& services, const platform::Object& panel)
    : services_(services) {
  dialog_.bind(panel);
  loading = panel.find("loading");
  content = panel.find("statsScroll");
  scrollContainer = panel.find("statsContainer");
  progressBar = panel.find("progressBar");
  nickName = panel.find("nickName");
  avatar = panel.find("avatar");
  levelText = panel.find("levelText");
  levelInfo = panel.find("levelInfo");
  glassCups = panel.find("glassCups");
  bronzeCups = panel.find("bronzeCups");
  silverCups = panel.find("silverCups");
  goldCups = panel.find("goldCups");
  wins = panel.find("wins");
  losts = panel.find("losts");
  draws = panel.find("draws");
  totalGames = panel.find("totalGames");
  points = panel.find("points");
  ratingPoints = panel.find("ratingPoints");
  currentPositionAll = panel.find("currentPositionAll");
  day = periodObjects(panel, "Day");
  week = periodObjects(panel, "Week");
  month = periodObjects(panel, "Month");
  year = periodObjects(panel, "Year");
  avgTurnTime = panel.find("avgTurnTime");
  bestWord = panel.find("bestWord");
  bestWordFlagImage = panel.find("bestWordFlagImage");
  headToHead = panel.find("headToHead");
  headToHeadTitle = panel.find("headToHeadTitle");
  headToHeadSummary = panel.find("headToHeadSummary");
  headToHeadEmpty = panel.find("headToHeadEmpty");
  headToHeadList = panel.find("headToHeadList");
  statsBody = panel.find("statsBody");
  // Where the head-to-head block begins, and the height of what follows it,
  // as the scene lays them out.
  headToHeadTop_ = -headToHead.anchoredPosition().y;
  bodyHeight_ = statsBody.sizeDelta().y;
  panel.find("testModeTarget").addClickListener([this] { testModeClick(); });
  panel.find("playerDetailsCloseButton").addClickListener([this] { close(); });
  // Update() is called whether the dialog is open or not; it returns at once while the fill stands
  // at its target.
  frame_ = services_.loop->onFrame([this](double dt) { Update(dt); });
}

void PlayerDetailsDialog::ApplyLanguage() {
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"playerDetailsDialogTitle", "player_info_title"},
      {"playerDetailsDialogNotice", "player_info_notice"},
      {"playerDetailsDialogAllTimesTitle", "player_info_all_times_title"},
      {"playerDetailsDialogThisDayTitle", "player_info_this_day_title"},
      {"playerDetailsDialogThisWeekTitle", "player_info_this_week_title"},
      {"playerDetailsDialogThisMonthTitle", "player_info_this_month_title"},
      {"playerDetailsDialogThisYearTitle", "player_info_this_year_title"},
      {"playerDetailsDialogAvgTurnTime", "player_info_avg_turn_time"},
      {"playerDetailsDialogBestPosition", "player_info_best_position"},
      {"playerDetailsDialogBestTurn", "player_info_best_turn"},
      {"headToHeadEmpty", "player_info_head_to_head_empty"},
  };
  for (const auto& [name, key] : labels) scenes.find(name).setText(lang.getString(key));
  scenes.find("playerDetailsDialogLoading").setText(lang.getString("loading") + "...");
  for (const auto& [suffix, key] :
       std::vector<std::pair<const char*, const char*>>{{"Day", "player_info_best_position_day"},
                                                        {"Week", "player_info_best_position_week"},
                                                        {"Month", "player_info_best_position_month"},
                                                        {"Year", "player_info_best_position_year"}}) {
    scenes.find(std::string("playerDetailsDialogBestPosition") + suffix).setText("  - " + lang.getString(key));
  }
  // The five blocks: all times and the four periods.
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"Wins", "player_info_wins"},
      {"Losts", "player_info_losts"},
      {"Draws", "player_info_draws"},
      {"GamesCompleted", "player_info_games_completed"},
      {"CurrentPosition", "player_info_current_position"},
      {"PointsGot", "player_info_points_got"},
      {"RatingPoints", "player_info_rating_points"},
  };
  // The label names are put together from row and block, as in "playerDetailsDialogWinsDay": 7
  // rows in 5 blocks make 35 labels. A new row or block needs scene objects named the same way.
  for (const char* block : {"All", "Day", "Week", "Month", "Year"}) {
    for (const auto& [row, key] : rows) {
      scenes.find(std::string("playerDetailsDialog") + row + block).setText(lang.getString(key));
    }
  }
}

// The order matters: requested_ is set and the dialog is open before the request goes out, because
// dataReceived() drops an answer for another player or for a closed dialog. Fill and target both
// go to 0, so the bar does not move while loading.
void PlayerDetailsDialog::showPlayerInfo(int playerId) {
  requested_ = playerId;
  loading.setActive(true);
  content.setActive(false);
  targetFillAmount = 0;
  setFill(0);
  show();
  if (Connection::instance) Connection::instance->getPlayerStats(playerId);
}

void PlayerDetailsDialog::show() {
  dialog_.open();
  scrollToTop();
  // Taps do not add up across openings.
  testModeClicked = 0;
}

void PlayerDetailsDialog::close() { dialog_.shut(); }

// The vertical position runs from 0 at the bottom to 1 at the top.
void PlayerDetailsDialog::scrollToTop() { content.setNormalizedPosition({0, 1}); }

void PlayerDetailsDialog::testModeClick() {
  ++testModeClicked;
  // Returns until the tap that makes the count equal to kTapsToSwitchTestMode. If that were 5,
  // taps 1 to 4 would end here and the fifth would switch.
  if (testModeClicked <= kTapsToSwitchTestMode - 1) return;
  testModeClicked = 0;
  auto& prefs = *services_.preferences;
  // A stored 0 or a missing value becomes 1, anything else 0. It is saved before RestartGame(), so
  // the restart finds the new value.
  prefs.setInt("testmode", prefs.getInt("testmode", 0) == 0 ? 1 : 0);
  prefs.save();
  if (auto* global = GlobalData::Instance) global->RestartGame();
}

void PlayerDetailsDialog::Update(double) {
  // The exact float comparison works because the last step assigns the target itself. With a step
  // of 0.25 and a target of 0.6 the fill goes 0.25, 0.5, 0.75 and then back to 0.6. The step is
  // per frame, so the speed follows the frame rate.
  if (fill_ == targetFillAmount) return;
  setFill(fill_ < targetFillAmount ? fill_ + kFillStep : targetFillAmount);
}

void PlayerDetailsDialog::setFill(float fill) {
  // fill_ keeps the uncapped value for Update() to compare; just the drawn share is held at 1, for
  // a step that runs past a full bar.
  fill_ = fill;
  // The bar is the fill's own rect, stretched from its track's left edge.
  const float shown = fill_ > 1 ? 1.0f : fill_;
  progressBar.setAnchorMax({shown, progressBar.anchorMax().y});
}

void PlayerDetailsDialog::dataReceived(const net::Json& answer) {
  // Closed meanwhile, or the answer for a player asked for before the one
  // shown now: dropped.
  if (!dialog_.isShown) return;
  const net::JsonReader resp(answer);
  // An answer without "playerId" cannot be matched and is taken as meant for the player shown.
  if (resp.has("playerId") && resp.integer("playerId") != requested_) return;
  const Language* lang = Language::instance;

  nickName.setPlainText(resp.text("nickname"));
  Avatar pic(avatar);
  pic.setSprite(resp.integer("avatar_id"));
  pic.setLevel(menu::numberText(resp.number("level")));

  // p is the player's total, a the points at which the level begins and b those at which the next
  // one does. With 150, 100 and 300 the info line gets 50 and 200.
  const double p = resp.number("points"), a = resp.number("level_points"), b = resp.number("points_to_next");
  // Emptied first, so the bar grows from the left for this answer too.
  setFill(0);
  targetFillAmount = menu::levelFill(p, a, b);
  if (lang) {
    levelText.setText(lang->getFormattedString("player_info_level", menu::numberText(resp.number("level"))));
    levelInfo.setText(
        lang->getFormattedString("player_info_level_info", menu::numberText(p - a), menu::numberText(b - a)));
  }

  glassCups.setText(menu::numberText(resp.number("glass_cups")));
  bronzeCups.setText(menu::numberText(resp.number("bronze_cups")));
  silverCups.setText(menu::numberText(resp.number("silver_cups")));
  goldCups.setText(menu::numberText(resp.number("gold_cups")));

  wins.setText(green(whole(resp, "wins")));
  losts.setText(red(whole(resp, "losts")));
  draws.setText(whole(resp, "draws"));
  // Widening the first term makes the whole sum 64-bit, so large counts do not overflow an int.
  totalGames.setText(
      std::to_string(static_cast<long long>(resp.integer("wins")) + resp.integer("losts") + resp.integer("draws")));

  if (lang) avgTurnTime.setText(menu::averageTurnTimeText(resp.integer("avgTurnTime"), *lang));

  // Pairs the name used in the answer's keys with the texts to fill. Both loops below build on it:
  // "day" gives "ratings_day_current" here and "day_wins" further down.
  const std::vector<std::pair<const char*, Period*>> periods = {
      {"day", &day}, {"week", &week}, {"month", &month}, {"year", &year}};
  for (const auto& [name, period] : periods) {
    // Not ranked (0) reads as no position, as the best positions do.
    period->currentPosition.setText(menu::positionText(resp.integer(std::string("ratings_") + name + "_current")));
    period->maxPosition.setText(menu::positionText(resp.integer(std::string("ratings_") + name + "_max")));
  }
  currentPositionAll.setText(menu::positionText(resp.integer("ratings_all_current")));

  bestWord.setText(bestWordMarkup(resp.text("bestWord")));
  bestWordFlagImage.setImage(menu::flagPicture(resp.text("best_word_language")));

  points.setText(menu::numberText(p));
  ratingPoints.setText(menu::numberText(resp.number("rating_points")));

  for (const auto& [name, period] : periods) {
    const std::string n(name);
    const double w = resp.number(n + "_wins"), l = resp.number(n + "_losts"), d = resp.number(n + "_draws");
    period->wins.setText(green(menu::numberText(w)));
    period->losts.setText(red(menu::numberText(l)));
    period->draws.setText(menu::numberText(d));
    // w == w is false for NaN alone, so a count that is not a number adds 0 and does not spoil the
    // total: 3, NaN and 1 give 4.
    period->games.setText(menu::numberText((w == w ? w : 0) + (l == l ? l : 0) + (d == d ? d : 0)));
    period->points.setText(menu::numberText(resp.number(n + "_points")));
    period->ratingPoints.setText(menu::numberText(resp.number(n + "_rating_points")));
  }

  renderHeadToHead(resp);
  loading.setActive(false);
  content.setActive(true);
}

void PlayerDetailsDialog::renderHeadToHead(const net::JsonReader& resp) {
  // The list object is reused, so the rows of the previous answer have to go first.
  for (auto& row : headToHeadList.children()) row.destroy();
  // Only another player's statistics carry the games between the two.
  const bool shown = resp.has("headToHead");
  headToHead.setActive(shown);
  if (shown && Language::instance) {
    const auto& lang = *Language::instance;
    const auto games = resp.member("headToHead");
    // setText() reads markup, so the nickname is escaped here, whereas the heading above uses
    // setPlainText().
    headToHeadTitle.setText(
        lang.getFormattedString("player_info_head_to_head_title", platform::escapeMarkup(resp.text("nickname"))));
    int won = 0, lost = 0;
    std::vector<platform::Object> rows;
    for (std::size_t i = 0; i < games.size(); ++i) {
      const auto game = games.at(i);
      const std::string result = game.text("result");
      // A comparison adds 1 or 0. Any result but "win" or "loss" counts in neither sum and is
      // shown as a draw: win, loss, draw, win give 2 and 1.
      won += result == "win";
      lost += result == "loss";
      auto row = services_.scenes->instantiate("HeadToHeadItem", headToHeadList);
      row.find("dateText").setPlainText(net::localDateText(game.integer64("ended_int")));
      const char* key = result == "win"    ? "history_item_win"
                        : result == "loss" ? "history_item_lose"
                                           : "history_item_draw";
      row.find("resultText")
          .setText(result == "win"    ? green(lang.getString(key))
                   : result == "loss" ? red(lang.getString(key))
                                      : lang.getString(key));
      row.find("scoreText")
          .setText(menu::numberText(game.number("myPoints")) + " : " + menu::numberText(game.number("opponentPoints")));
      row.setActive(true);
      rows.push_back(row);
    }
    // Done before layOut(), which reads the height of the list.
    menu::stackRows(headToHeadList, rows);
    headToHeadSummary.setActive(!rows.empty());
    // Summary and empty notice exclude each other. layOut() also reads this flag to choose which
    // height to use.
    headToHeadEmpty.setActive(rows.empty());
    headToHeadSummary.setText(
        lang.getFormattedString("player_info_head_to_head_summary", std::to_string(won), std::to_string(lost)));
  }
  // Needed for a hidden block too, so that the statistics move back up after a player who had one.
  layOut();
}

void PlayerDetailsDialog::layOut() {
  // The head-to-head block, when shown, pushes the rest of the statistics down.
  float top = headToHeadTop_;
  // With headToHeadTop_ 400, a list starting at 100 and 240 high, the block is 100 + 240 + 30 =
  // 370 high and top becomes 400 + 370 + 30 = 800. When the block is hidden, top stays 400.
  if (headToHead.activeSelf()) {
    // Positions below the anchor are negative, so the sign is turned to get a distance downwards.
    const float listTop = -headToHeadList.anchoredPosition().y;
    const float listHeight = headToHeadEmpty.activeSelf() ? headToHeadEmpty.sizeDelta().y : headToHeadList.sizeDelta().y;
    const float height = listTop + listHeight + kBlockGap;
    headToHead.setSizeDelta({headToHead.sizeDelta().x, height});
    top += height + kBlockGap;
  }
  statsBody.setAnchoredPosition({statsBody.anchoredPosition().x, -top});
  // The scrolled area ends where the statistics end: a top of 800 and a body of 900 make it 1700
  // high.
  scrollContainer.setSizeDelta({scrollContainer.sizeDelta().x, top + bodyHeight_});
}
