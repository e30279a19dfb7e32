// Through our server: the guest's chat message reaches the host, who reports
// it (the guest is muted in that game), and the host's word proposal; both
// appear in the operators' listing.
#include <cstdio>

#include "locale/language.h"
#include "online_game_fixture.h"
#include "platform/markup.h"

namespace online_test {
namespace {

using platform::twin::TwinNode;

// The operators' listing, one JSON object a line.
std::vector<Json> moderationListing(const LocalServer& server) {
  const std::string command = std::string(VERDANO_MODERATION_BINARY) + " --db '" + server.databaseFile() + "'";
  std::vector<Json> rows;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return rows;
  char line[4096];
  while (std::fgets(line, sizeof line, out)) rows.push_back(Json::parse(line, nullptr, false));
  ::pclose(out);
  return rows;
}

bool listed(const std::vector<Json>& rows, const std::string& kind, const std::string& text) {
  for (const auto& r : rows) {
    if (r.is_object() && r.value("kind", "") == kind && r.value("text", "") == text) return true;
  }
  return false;
}

void typeAndPress(Device& d, const char* input, const std::string& text, const char* button) {
  d.activate();
  auto field = TwinNode::of(d.find(input));
  field->setInputText("");
  field->typeText(text);
  d.find(button).performClick();
}

TEST_F(OnlineGame, AReportedMessageAndAProposalReachTheOperatorsListing) {
  Device a("hostChat", *server, 31);
  Device b("guestChat", *server, 32);
  World world({&a, &b});
  startNamed(world, a, "Carol");
  startNamed(world, b, "Dan");
  hostAndJoin(world, a, b);

  const std::string rude = "ти граєш як картопля";
  typeAndPress(b, "messageInput", rude, "chatSendButton");
  ASSERT_TRUE(world.runUntil(
      b, [&] { return countAnswers(b, "sendChatMessage") == 1; }, 10));
  // The host's chat polls every 7 s.
  ASSERT_TRUE(world.runUntil(
      a, [&] { return a.find("chatContentContainer").childCount() == 1; }, 20))
      << describe(a, 20);
  a.activate();
  EXPECT_TRUE(a.find("chatBottomCounter").activeSelf()) << "the host has not read it yet";
  const auto bubble = a.find("chatContentContainer").child(0);
  EXPECT_EQ(platform::visibleText(bubble.find("messageText").text()), rude);
  bubble.find("reportButton").performClick();
  ASSERT_TRUE(world.runUntil(
      a, [&] { return countAnswers(a, "reportChatMessage") == 1; }, 10));
  EXPECT_EQ(a.find("chatStatusText").text(), Language::instance->getString("chat_reported"));

  // Muted for the host in this game: the guest's next message is refused and
  // his chat panel says so; the game goes on.
  typeAndPress(b, "messageInput", "sorry", "chatSendButton");
  ASSERT_TRUE(world.runUntil(
      b, [&] { return !b.find("chatStatusText").text().empty(); }, 10));
  EXPECT_EQ(b.find("chatStatusText").text(), Language::instance->getString("chat_send_muted"));
  world.runFor(b, 2);
  EXPECT_EQ(b.scene(), "game");

  a.activate();
  a.find("menuVocabularyBtn").performClick();
  ASSERT_TRUE(screen()->isVocabularyPanelOpen);
  typeAndPress(a, "proposalInput", "zorbing (please add)", "vocabularyProposalSendBtn");
  ASSERT_TRUE(world.runUntil(
      a,
      [&] {
        return a.find("proposalSendResult").text() == Language::instance->getString("dictionary_dialog_sent_success");
      },
      10));

  const auto rows = moderationListing(*server);
  EXPECT_TRUE(listed(rows, "proposal", "zorbing (please add)")) << rows.size() << " rows";
  EXPECT_TRUE(listed(rows, "chatReport", rude)) << rows.size() << " rows";
}

}  // namespace
}  // namespace online_test
