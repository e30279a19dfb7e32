/*
 * Gives a twin platform the object trees the app looks up by name: builders for the "menu" and
 * "game" scenes, and templates for the rows and bubbles cloned into them. The basic trees come
 * from the helpers of the menu and board tests, and the objects a whole device needs beyond those
 * are added here.
 */
#include "device_scenes.h"

#include <initializer_list>

#include "board/game_fixture.h"
#include "menu/menu_scene.h"
#include "platform/twin/twin_node.h"

namespace online_test {
namespace {

using platform::Object;
using platform::twin::addChild;

void timeLineItem(const Object& row) {
  for (const char* side : {"Player1", "Player2"}) {
    const std::string s = side;
    for (const char* part : {"DataContainer", "WaitingContainer", "DateTime", "Text"}) {
      // Two sides with four parts each make eight children, from Player1DataContainer to
      // Player2Text.
      addChild(row, s + part);
    }
  }
}

void chatMessage(const Object& bubble) {
  for (const char* part : {"messageContainer", "nickName", "messageText", "messageTime", "reportButton"}) {
    addChild(bubble, part);
  }
  auto avatar = addChild(bubble, "avatar");
  addChild(avatar, "avatarPicture");
  // addChild returns the new child, so level sits inside levelContainer, which sits inside avatar.
  addChild(addChild(avatar, "levelContainer"), "level");
}

}  // namespace

void describeScenes(platform::twin::TwinPlatform& p) {
  p.scenes.describeScene("menu", [](const Object& root) {
    namespace menu = menu_test::scene;
    menu::describeMenu(root);
    // What a whole device walks through beyond the menu's own tests.
    menu::addAll(root, {"GamesList", "GamesHistoryList", "startNewGameButton", "playerName", "LoadingScreen"});
    menu::panel(root, "exitConfirmDialog", {"exitConfirmYesButton", "exitConfirmNoButton"});
  });
  p.scenes.describeScene("game", [](const Object& root) {
    board::testing::detail::describeGame(root);
    addChild(root, "timeLineContainer");
  });
  menu_test::scene::registerMenuTemplates(p.scenes);
  board::testing::detail::registerGameTemplates(p.scenes);
  p.scenes.registerTemplate("timeLineItem", timeLineItem);
  p.scenes.registerTemplate("chatMessage", chatMessage);
}

}  // namespace online_test
