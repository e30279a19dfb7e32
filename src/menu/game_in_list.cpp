/*
 * Turns a game's JSON into a list entry: makeSessionEntry for a running game, makeHistoryEntry for
 * a finished one. Both clone a template under the parent, fill its named children and activate the
 * clone last. Player names go in through setPlainText, or through escapeMarkup where they become
 * part of a marked-up text. The click listeners hold copies of the callbacks and ids, so they
 * outlive the JSON reader and the returned item.
 */
#include "menu/game_in_list.h"

#include <cmath>
#include <cstdio>

#include "locale/language.h"
#include "net/local_date.h"
#include "platform/markup.h"
#include "platform/scenes.h"
#include "views/avatar.h"

namespace menu {

// Whole values below 1e15 print without fraction or exponent: 12.0 gives "12", 12.5 gives "12.5".
// NaN and infinity become "0", so neither reaches a label.
std::string numberText(double value) {
  if (!std::isfinite(value)) return "0";
  char text[40];
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.15g", value);
  }
  return text;
}

// Minutes are rounded down and the hours part is dropped when it is zero: 3725 seconds give 1 hour
// and 2 minutes, 59 seconds give 0 minutes. Anything below 1 second gives an empty text.
std::string turnTimeText(int seconds, const Language& lang) {
  if (seconds < 1) return {};
  const int hours = seconds / 3600;
  const int minutes = (seconds - hours * 3600) / 60;
  std::string text;
  if (hours > 0) text = std::to_string(hours) + lang.getString("hours") + " ";
  return text + std::to_string(minutes) + lang.getString("minutes");
}

// Writes only texts that depend on the language, so it can run again on an existing entry without
// touching its names, scores or last turn.
void writeSessionLabels(const platform::Object& entry, const Language& lang) {
  entry.find("gamesListLocalDescr").setText(lang.getString("games_panel_local"));
  entry.find("gamesListLocalScore").setText(lang.getString("games_panel_local_score"));
  entry.find("lastTurnLabelSide1").setText(lang.getString("games_panel_last_turn"));
  entry.find("lastTurnLabelSide2").setText(lang.getString("games_panel_last_turn"));
  entry.find("gamesListYourTurn").setText(lang.getString("games_panel_your_turn"));
  entry.find("gamesListHisTurn").setText(lang.getString("games_panel_his_turn"));
  entry.find("continueBtnTxt").setText(lang.getString("games_panel_continue"));
  for (int i = 1; i <= 4; ++i) {
    entry.find("localPlayer" + std::to_string(i) + "Label")
        .setText(lang.getString("games_panel_player") + " " + std::to_string(i));
  }
}

namespace {

// One seat's data, the same for us and the opponent so that fillSide serves both. makeSessionEntry
// fills it by position, so the field order matters.
struct SideData {
  std::string name;
  int avatar = 0;
  std::string level;
  double points = 0;
  int playerId = 0;
};

void fillSide(const platform::Object& entry, int side, const SideData& data, const EntryActions& actions) {
  const std::string n = std::to_string(side);
  entry.find("Player" + n + "Nick").setPlainText(data.name);
  Avatar avatar(entry.find("Player" + n + "Avatar"));
  avatar.setSprite(data.avatar);
  avatar.setLevel(data.level);
  const int id = data.playerId;
  // Clearing first keeps a second fill of the same seat from opening the statistics twice on one
  // tap.
  avatar.object.removeClickListeners();
  avatar.object.addClickListener([show = actions.showPlayerStats, id] {
    if (show) show(id);
  });
  entry.find("Player" + n + "ScoreInternet").setPlainText(numberText(data.points));
}

// The two markers become translated phrases. Any other text is escaped, because showLastTurn
// writes it with setText, where markup characters would count.
std::string lastTurnText(const std::string& words, const Language& lang) {
  if (words == "#swap#") return lang.getString("games_panel_letters_swap");
  if (words == "#skip#") return lang.getString("games_panel_skip_turn");
  return platform::escapeMarkup(words);
}

void showLastTurn(const platform::Object& entry, int side, const std::string& markup) {
  const std::string n = std::to_string(side);
  entry.find("Player" + n + "LastTurnTextContainer").setActive(true);
  entry.find("Player" + n + "LastTurnText").setText(markup);
}

}  // namespace

GameInList makeSessionEntry(platform::Scenes& scenes, const platform::Object& parent, const net::JsonReader& game,
                            const PlayerPanelData& me, const Language& lang, const EntryActions& actions) {
  GameInList item;
  item.entry = scenes.instantiate("GameInList", parent);
  const auto& entry = item.entry;
  writeSessionLabels(entry, lang);
  item.game_id = game.integer("id");
  item.gameType = "internet";
  entry.find("Side1Internet").setActive(true);

  // Both values are seat numbers, not player ids.
  const bool myTurn = game.integer("youArePlayer") == game.integer("currentPlayer");
  const std::string lastTurn = lastTurnText(game.text("lastTurnWords"), lang);
  const int inviteCode = game.integer("inviteCode");
  entry.find(inviteCode != 0 ? "IconHosted" : "IconInternet").setActive(true);

  // Our name, picture and level come from the player panel; the JSON supplies only our points.
  const SideData mine{me.name, me.avatar, me.level, game.number("myPoints"), me.id};
  const SideData opponent{game.text("opponentName"), game.integer("opponentAvatar"),
                          numberText(game.number("opponentLevel")), game.number("opponentPoints"),
                          game.integer("opponentId")};
  // Sides follow the seats, so we are drawn on side 1 or 2 as we sit. The missing opponent is
  // handled only here, with us in seat 1.
  if (game.integer("youArePlayer") == 1) {
    fillSide(entry, 1, mine, actions);
    // The last turn is the opponent's when it is ours to move now.
    showLastTurn(entry, myTurn ? 2 : 1, lastTurn);
    if (game.integer("unknownOpponent") == 1) {
      // No second seat yet: its avatar and level badge would cover the code.
      entry.find("Side2Internet").setActive(false);
      entry.find("unknownOpponentContainer").setActive(true);
      std::string text = lang.getString("games_panel_no_opponent");
      if (inviteCode > 0) text += " " + lang.getFormattedString("games_panel_code", std::to_string(inviteCode));
      entry.find("unknownOpponentText").setText(text);
    } else {
      entry.find("Side2Internet").setActive(true);
      entry.find("knownOpponentContainer").setActive(true);
      fillSide(entry, 2, opponent, actions);
    }
  } else {
    // The mirror case: we hold seat 2, so when it is our move the last turn belongs to side 1.
    showLastTurn(entry, myTurn ? 1 : 2, lastTurn);
    entry.find("Side2Internet").setActive(true);
    entry.find("knownOpponentContainer").setActive(true);
    fillSide(entry, 1, opponent, actions);
    fillSide(entry, 2, mine, actions);
  }

  // A timeout below 1 leaves the counter empty while the turn label still shows.
  const std::string time = turnTimeText(game.integer("timeout"), lang);
  entry.find(myTurn ? "yourTurn" : "hisTurn").setActive(true);
  entry.find(myTurn ? "yourTurnCounter" : "hisTurnCounter").setPlainText(time);

  const int id = item.game_id;
  entry.find("continueBtn").addClickListener([open = actions.continueGame, id] {
    if (open) open(id);
  });
  entry.setActive(true);
  return item;
}

GamesHistoryItem makeHistoryEntry(platform::Scenes& scenes, const platform::Object& parent, const net::JsonReader& game,
                                  const PlayerPanelData& me, const Language& lang, const EntryActions& actions) {
  GamesHistoryItem item;
  item.entry = scenes.instantiate("GamesHistoryItem", parent);
  const auto& entry = item.entry;
  if (game.integer("history_read") == 0) {
    item.unread = true;
    entry.setColor(std::string_view(kUnreadHistoryColour));
  }
  item.game_id = game.integer("id");
  entry.find("dateText").setPlainText(net::localDateText(game.integer64("ended_int")));
  entry.find("buttonText").setText(lang.getString("history_item_btn"));

  const bool draw = game.integer("draw") == 1;
  // The draw flag wins over the winner id. A game that is neither drawn nor won by us counts as
  // lost.
  const bool won = !draw && game.integer("winner") == me.id;
  entry.find("statusText")
      .setText(lang.getString(draw  ? "history_item_draw"
                              : won ? "history_item_win"
                                    : "history_item_lose"));

  const std::string opponentName = game.text("opponentName");
  Avatar avatar(entry.find("avatar"));
  avatar.setSprite(game.integer("opponentAvatar"));
  avatar.setLevel(numberText(game.number("opponentLevel")));
  const int opponentId = game.integer("opponentId");
  // The history is closed before the statistics open. Each callback is tested because an empty
  // std::function throws when called.
  avatar.object.addClickListener([actions, opponentId] {
    if (actions.closeHistory) actions.closeHistory();
    if (actions.showPlayerStats) actions.showPlayerStats(opponentId);
  });
  entry.find("nickName").setPlainText(opponentName);

  // Only the three end markers give an explanation; with any other last turn the content stays
  // empty. After "#giveUp#" a win means the opponent resigned, and otherwise the text names the
  // opponent, escaped because it is written with setText.
  const std::string words = game.text("lastTurnWords");
  std::string content;
  if (words == "#giveUp#") {
    content = won ? lang.getString("history_item_giveup_opp")
                  : lang.getFormattedString("history_item_giveup_you", platform::escapeMarkup(opponentName));
  } else if (words == "#timeout#") {
    content = lang.getString(won ? "history_item_timeout_opp" : "history_item_timeout_you");
  } else if (words == "#gameOver#") {
    content = lang.getString(draw  ? "history_item_gameover_draw"
                             : won ? "history_item_gameover_win"
                                   : "history_item_gameover_lose");
  }
  entry.find("contentText").setText(content);

  const int id = item.game_id;
  // Viewing a finished game uses the same continueGame callback as a running one, after closing
  // the history.
  entry.find("viewButton").addClickListener([actions, id] {
    if (actions.closeHistory) actions.closeHistory();
    if (actions.continueGame) actions.continueGame(id);
  });
  entry.setActive(true);
  return item;
}

}  // namespace menu
