/*
 * Builds the turn history from the server's "logs". fillTimeLine clones a row per item and hands
 * the item to a TimeLineItem, whose setData asks timeLineRow for the texts and then fills the half
 * of the row that belongs to the player who moved. timeLineRow touches no scene objects, so what a
 * row says is worked out apart from how it is shown.
 */
#include "net/time_line.h"

#include "locale/language.h"
#include "net/local_date.h"
#include "platform/markup.h"
#include "platform/scenes.h"

namespace net {

namespace {

struct Marker {
  const char* action;
  const char* colour;
  const char* key;
};

// An action must equal one of these strings in full to count as a marker; anything else is treated
// as the words of a turn.
constexpr Marker kMarkers[] = {
    {"#swap#", "purple", "timeline_item_swap"},    {"#skip#", "red", "timeline_item_skip"},
    {"#giveUp#", "red", "timeline_item_giveup"},   {"#gameOver#", "red", "timeline_item_gameover"},
    {"#timeout#", "red", "timeline_item_timeout"},
};

std::string text(std::string_view key) {
  return Language::instance ? Language::instance->getString(key) : std::string();
}

}  // namespace

TimeLineRow timeLineRow(const JsonReader& item) {
  TimeLineRow row;
  // Any side other than 1 is shown as player 2.
  row.firstPlayer = item.integer("side") == 1;
  const std::string action = item.text("action");
  bool marked = false;
  for (const auto& m : kMarkers) {
    if (action == m.action) {
      // The text inside the tag is the interface's own translation, not the server's, so it goes
      // in unescaped: "#skip#" becomes "<color=red>...</color>".
      row.text = std::string("<color=") + m.colour + ">" + text(m.key) + "</color>";
      marked = true;
      break;
    }
  }
  // Without a Language a turn's text stays empty, while a marker still gets its colour tags around
  // nothing.
  if (!marked && Language::instance) {
    // The words come from the server: shown as written, never as markup.
    row.text = Language::instance->getFormattedString("timeline_item_turn_log", platform::escapeMarkup(action),
                                                      std::to_string(item.integer("points")));
  }
  row.dateText = localDateText(item.integer64("time_u"));
  return row;
}

TimeLineItem::TimeLineItem(const platform::Object& row)
    : Player1DataContainer(row.find("Player1DataContainer")),
      Player2DataContainer(row.find("Player2DataContainer")),
      Player1WaitingContainer(row.find("Player1WaitingContainer")),
      Player2WaitingContainer(row.find("Player2WaitingContainer")),
      Player1DateTime(row.find("Player1DateTime")),
      Player2DateTime(row.find("Player2DateTime")),
      Player1Text(row.find("Player1Text")),
      Player2Text(row.find("Player2Text")) {}

// Containers are only switched on here, never off. Use a fresh row for each item: filling the same
// one again for the other player would leave the containers of both active.
void TimeLineItem::setData(const JsonReader& item) {
  const TimeLineRow row = timeLineRow(item);
  if (row.firstPlayer) {
    Player1DataContainer.setActive(true);
    Player2WaitingContainer.setActive(true);
    Player1DateTime.setText(row.dateText);
    Player1Text.setText(row.text);
  } else {
    Player1WaitingContainer.setActive(true);
    Player2DataContainer.setActive(true);
    Player2DateTime.setText(row.dateText);
    Player2Text.setText(row.text);
  }
}

void fillTimeLine(platform::Scenes& scenes, const platform::Object& container, std::string_view rowTemplate,
                  const JsonReader& answer) {
  // The old rows go first, so loading the history again does not append to the previous one.
  for (auto& child : container.children()) child.destroy();
  const JsonReader logs = answer.member("logs");
  for (std::size_t i = 0; i < logs.size(); ++i) {
    platform::Object row = scenes.instantiate(rowTemplate, container);
    TimeLineItem(row).setData(logs.at(i));
    // Activated last, when its texts are already set.
    row.setActive(true);
  }
}

}  // namespace net
