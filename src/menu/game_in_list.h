#pragma once
// Entries of the menu's lists, built from one element of the "games" array of
// the player's information: a running Internet session (`GameInList`) and a
// finished game (`GamesHistoryItem`). Texts from the server are shown as
// plain text, never read as markup.
#include <functional>
#include <string>

#include "net/json_reader.h"
#include "platform/scene_object.h"

namespace platform {
class Scenes;
}
class Language;

namespace menu {

// The top-level player fields an entry shows beside the game's own.
struct PlayerPanelData {
  std::string name;
  int id = 0;
  int avatar = 0;
  std::string level;
};

// Whole numbers without decimals, others as short as they read; a missing
// number (NaN) is 0.
std::string numberText(double value);

// "5h 30m." style: empty below one second; hours only when above 0.
std::string turnTimeText(int seconds, const Language& lang);

constexpr const char* kUnreadHistoryColour = "#FFCC32FF";

struct GameInList {
  platform::Object entry;
  int game_id = 0;
  std::string gameType = "internet";
};

struct GamesHistoryItem {
  platform::Object entry;
  int game_id = 0;
  bool unread = false;
};

struct EntryActions {
  std::function<void(int gameId)> continueGame;
  std::function<void(int playerId)> showPlayerStats;
  // The history's avatar closes the history dialog before the statistics.
  std::function<void()> closeHistory;
};

// The fixed labels every session entry carries.
void writeSessionLabels(const platform::Object& entry, const Language& lang);

// Appended to parent from the template "GameInList".
GameInList makeSessionEntry(platform::Scenes& scenes, const platform::Object& parent, const net::JsonReader& game,
                            const PlayerPanelData& me, const Language& lang, const EntryActions& actions);

// Appended to parent from the template "GamesHistoryItem".
GamesHistoryItem makeHistoryEntry(platform::Scenes& scenes, const platform::Object& parent, const net::JsonReader& game,
                                  const PlayerPanelData& me, const Language& lang, const EntryActions& actions);

}  // namespace menu
