#pragma once
// The turn history beside the board: one row per logged turn, the left half
// for player 1 and the right half for player 2.
#include <string>
#include <string_view>

#include "net/json_reader.h"
#include "platform/scene_object.h"

namespace platform {
class Scenes;
}

namespace net {

// What one row shows, worked out from a "logs" item.
struct TimeLineRow {
  bool firstPlayer = false;  // "side" 1
  std::string text;          // markup; the words of a turn are escaped
  std::string dateText;
};

TimeLineRow timeLineRow(const JsonReader& item);

class TimeLineItem {
 public:
  // Finds the four containers and four texts inside the row.
  explicit TimeLineItem(const platform::Object& row);

  void setData(const JsonReader& item);

  platform::Object Player1DataContainer;
  platform::Object Player2DataContainer;
  platform::Object Player1WaitingContainer;
  platform::Object Player2WaitingContainer;
  platform::Object Player1DateTime;
  platform::Object Player2DateTime;
  platform::Object Player1Text;
  platform::Object Player2Text;
};

// Replaces the rows of container by one clone of rowTemplate per item of
// the answer's "logs", in order.
void fillTimeLine(platform::Scenes& scenes, const platform::Object& container, std::string_view rowTemplate,
                  const JsonReader& answer);

}  // namespace net
