#pragma once
// The meanings panel: the server's meanings of the words on the board, each
// word with its mark tags, "???" where the dictionary has no meaning.
#include <functional>
#include <string>

#include "net/json_reader.h"
#include "platform/scene_object.h"

namespace platform {
struct Services;
}

namespace dictionary {

// What the panel asks about: the game and the words of its last turn.
struct MeaningsQuery {
  int32_t game_id = 0;
  std::string lastTurnWords;
};

class MeaningsDialog {
 public:
  MeaningsDialog(platform::Services& services, std::function<MeaningsQuery()> query);

  void open();
  void close() {}
  void gotWordsWithMeanings(const net::Json& answer);

  // The content of an answer, as game markup.
  static std::string contentOf(const net::JsonReader& words);

  platform::Object loadingText;
  platform::Object noWordsText;
  platform::Object content;

 private:
  std::function<MeaningsQuery()> query_;
};

}  // namespace dictionary
