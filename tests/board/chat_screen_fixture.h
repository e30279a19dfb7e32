#pragma once
// The online game screen with its chat turned on: the message template as
// the scene holds it, and the chat's answers written as the server writes them.
#include "online_screen_fixture.h"

namespace board::testing {

class ChatScreen : public OnlineScreen {
 protected:
  ChatScreen() {
    f.p.preferences.setInt("chat", 1);
    f.p.scenes.registerTemplate("chatMessage", [](const platform::Object& clone) {
      auto bubble = TwinNode::of(clone);
      for (const char* name : {"messageContainer", "nickName", "messageText", "messageTime", "reportButton"}) {
        bubble->addChild(name);
      }
      auto avatar = bubble->addChild("avatar");
      avatar->addChild("avatarPicture");
      avatar->addChild("levelContainer")->addChild("level");
    });
  }

  static Json message(int id, int player, const std::string& text, int read = 0, int gameId = kGameId) {
    return {{"id", id},        {"game_id", gameId},    {"player", player},
            {"message", text}, {"time_u", 1700000000}, {"read", read}};
  }
  void chatAnswer(const Json& messages) {
    answer({{"action", "getChatMessages"}, {"game_id", kGameId}, {"chatMessages", messages}});
  }
  std::vector<platform::Object> bubbles() { return f.p.scenes.find("chatContentContainer").children(); }
  bool shown(const char* name) { return f.p.scenes.find(name).activeSelf(); }
};

}  // namespace board::testing
