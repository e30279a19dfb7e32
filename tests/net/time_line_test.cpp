// Rows of the turn history.
#include "net/time_line.h"

#include <cstdlib>
#include <ctime>

#include "connection_fixture.h"
#include "platform/twin/twin_node.h"

namespace net_test {
namespace {

using platform::twin::TwinNode;

// Sets the time zone and the row template the tests below rely on. The expected dates are UTC
// texts: 1700000000 is 14.11.2023 22:13:20 in UTC, and another zone would shift the hour.
class TimeLine : public ConnectionFixture {
 protected:
  TimeLine() {
    setenv("TZ", "UTC", 1);
    // tzset makes the C library read TZ again; setenv alone need not change a zone that is already
    // loaded.
    tzset();
    p.scenes.registerTemplate("timeLineItem", [](const platform::Object& clone) {
      auto row = TwinNode::of(clone);
      for (const char* name :
           {"Player1DataContainer", "Player2DataContainer", "Player1WaitingContainer", "Player2WaitingContainer"}) {
        // The four containers start hidden, so a test that finds one active knows fillTimeLine
        // switched it on.
        row->addChild(name)->setActive(false);
      }
      for (const char* name : {"Player1DateTime", "Player2DateTime", "Player1Text", "Player2Text"}) row->addChild(name);
    });
  }
  ~TimeLine() override {
    unsetenv("TZ");
    tzset();
  }
};

// One history entry as JSON, with the side and text expected from it. The name becomes part of the
// test's name, so it must be unique in the table and made of letters, digits and underscores.
struct RowCase {
  const char* name;
  const char* item;
  bool firstPlayer;
  const char* text;
};

class Rows : public TimeLine, public ::testing::WithParamInterface<RowCase> {};

TEST_P(Rows, TextAndSideByAction) {
  const Json item = Json::parse(GetParam().item);
  const auto row = net::timeLineRow(net::JsonReader(item));
  EXPECT_EQ(row.firstPlayer, GetParam().firstPlayer);
  EXPECT_EQ(row.text, GetParam().text);
  EXPECT_EQ(row.dateText, "14.11.2023 22:13");
}

// Side 1 is expected as the first player; sides 2 and 3 are not. The actions between # signs have
// fixed texts, while other text counts as the words played, with < and > escaped so that it cannot
// act as markup.
INSTANTIATE_TEST_SUITE_P(
    Table, Rows,
    ::testing::Values(
        RowCase{"swap", R"({"side":2,"action":"#swap#","time_u":1700000000})", false,
                "<color=purple>Letters exchanged</color>"},
        RowCase{"skip", R"({"side":1,"action":"#skip#","time_u":1700000000})", true, "<color=red>Turn skipped</color>"},
        RowCase{"give_up", R"({"side":1,"action":"#giveUp#","time_u":1700000000})", true, "<color=red>Gave up</color>"},
        RowCase{"game_over", R"({"side":2,"action":"#gameOver#","time_u":1700000000})", false,
                "<color=red>Game over</color>"},
        RowCase{"timeout", R"({"side":2,"action":"#timeout#","time_u":1700000000})", false,
                "<color=red>Time for the turn ran out</color>"},
        RowCase{"words", R"({"side":1,"action":"КІТ, ПЕС","points":14,"time_u":1700000000})", true,
                "Added <color=green>КІТ, ПЕС</color> for <color=green>14</color> points."},
        RowCase{"words_are_not_markup", R"({"side":3,"action":"<b>x</b>","points":1,"time_u":1700000000})", false,
                "Added <color=green>&lt;b&gt;x&lt;/b&gt;</color> for <color=green>1</color> points."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeLine, RowShowsItsHalfAndTheOtherWaits) {
  auto container = p.scenes.find("timeLineContainer");
  const Json answer = Json::parse(R"({"logs":[{"side":2,"action":"#swap#","time_u":1700000000},
                                              {"side":1,"action":"#skip#","time_u":1700000060}]})");
  net::fillTimeLine(p.scenes, container, "timeLineItem", net::JsonReader(answer));
  ASSERT_EQ(container.childCount(), 2);
  // Rows keep the order of "logs": the first entry, of side 2, is child 0.
  const auto right = container.child(0);
  EXPECT_TRUE(right.activeSelf());
  EXPECT_TRUE(right.find("Player2DataContainer").activeSelf());
  EXPECT_TRUE(right.find("Player1WaitingContainer").activeSelf());
  EXPECT_FALSE(right.find("Player1DataContainer").activeSelf());
  EXPECT_EQ(right.find("Player2Text").text(), "<color=purple>Letters exchanged</color>");
  EXPECT_EQ(right.find("Player2DateTime").text(), "14.11.2023 22:13");
  const auto left = container.child(1);
  EXPECT_TRUE(left.find("Player1DataContainer").activeSelf());
  EXPECT_TRUE(left.find("Player2WaitingContainer").activeSelf());
  EXPECT_EQ(left.find("Player1DateTime").text(), "14.11.2023 22:14");
  // A new time line replaces the old rows.
  net::fillTimeLine(p.scenes, container, "timeLineItem", net::JsonReader(Json::parse(R"({"logs":[{}]})")));
  // An entry without fields still makes a row; a count of 1, not 3, shows that the two old rows
  // went.
  EXPECT_EQ(container.childCount(), 1);
  net::fillTimeLine(p.scenes, container, "timeLineItem", net::JsonReader(Json::parse(R"({"logs":"x"})")));
  // A "logs" that is not an array adds no row, yet the old one is still removed.
  EXPECT_EQ(container.childCount(), 0);
}

}  // namespace
}  // namespace net_test
