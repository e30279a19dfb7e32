// The finished-games dialog: opening scrolls to the newest row, closing tells
// the server that every finished game has been seen.
#include "menu/history_dialog.h"

#include "menu_fixture.h"
#include "platform/twin/twin_node.h"

namespace menu_test {
namespace {

using platform::twin::TwinNode;

// The menu's panel, with the rows' container that the menu fills.
class History : public MenuFixture {
 protected:
  History() { TwinNode::of(panel)->addChild("innerContent"); }
  platform::Object panel = find("historyDialog");
};

TEST_F(History, ShowOpensScrollsToTheBottomAndCloseMarksEverythingRead) {
  connect();
  HistoryDialog dialog(panel);
  auto content = TwinNode::of(dialog.innerContent);
  content->addChild("row")->setColor(platform::Color::parse("#FFCC32FF").value());
  content->addChild("row")->setColor(platform::Color::parse("#FFCC32FF").value());
  dialog.scrollList.setNormalizedPosition({0, 1});
  dialog.show();
  EXPECT_TRUE(dialog.isShown);
  EXPECT_TRUE(dialog.widget.isDialogOpen());
  EXPECT_TRUE(dialog.curtain.activeSelf());
  EXPECT_EQ(dialog.scrollList.normalizedPosition().y, 0);
  dialog.close();
  EXPECT_FALSE(dialog.isShown);
  EXPECT_FALSE(dialog.widget.isDialogOpen());
  EXPECT_FALSE(dialog.curtain.activeSelf());
  for (const auto& row : dialog.innerContent.children()) EXPECT_EQ(row.color().hex(), "#FFFFFFFF");
  EXPECT_EQ(sentActions(), std::vector<std::string>{"readAllHistoryItems"});
}

TEST_F(History, ClosingWithNoRowsStillTellsTheServer) {
  connect();
  HistoryDialog dialog(panel);
  dialog.close();
  EXPECT_EQ(sentActions(), std::vector<std::string>{"readAllHistoryItems"});
}

}  // namespace
}  // namespace menu_test
