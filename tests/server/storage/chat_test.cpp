#include <atomic>
#include <set>
#include <thread>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class ChatTest : public StorageTest<B> {};
TYPED_TEST_SUITE(ChatTest, Backends, BackendNames);

std::vector<Id> idsOf(const std::vector<ChatMessage>& messages) {
  std::vector<Id> ids;
  for (const ChatMessage& m : messages) ids.push_back(m.id);
  return ids;
}

TYPED_TEST(ChatTest, MessageIdsNeverStartAtOne) {
  // The client asks for messages above 1 after its first poll, so a message
  // with id 1 would never be shown.
  const Game g = this->runningGame();
  auto first = this->store->addChatMessage(g.id, 1, "hello");
  ASSERT_TRUE(first.has_value());
  EXPECT_GE(first->id, 2);
  EXPECT_EQ(idsOf(this->store->chatMessages(g.id, 1, 0)), std::vector<Id>{first->id});
}

TYPED_TEST(ChatTest, MessagesNewerThanTheLastSeenOne) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const Game other = this->runningGame("other");
  const ChatMessage m1 = *s.addChatMessage(g.id, 1, "hi");
  this->clock->advance(5);
  const ChatMessage m2 = *s.addChatMessage(g.id, 2, "привіт");
  const ChatMessage m3 = *s.addChatMessage(g.id, 1, "how are you?");
  s.addChatMessage(other.id, 1, "elsewhere");
  EXPECT_LT(m1.id, m2.id);
  EXPECT_LT(m2.id, m3.id);
  EXPECT_EQ(m2.sender, g.player2);
  EXPECT_EQ(m2.created, kStart + 5);

  struct Case {
    Id after;
    int fromSeat;
    std::vector<Id> expected;
  };
  const Case cases[] = {
      {0, 0, {m1.id, m2.id, m3.id}},
      {1, 0, {m1.id, m2.id, m3.id}},
      {m1.id, 0, {m2.id, m3.id}},
      {m3.id, 0, {}},
      {0, 1, {m1.id, m3.id}},
      {m1.id, 2, {m2.id}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(s.chatMessages(g.id, c.after, c.fromSeat)), c.expected)
        << "after " << c.after << " from seat " << c.fromSeat;
  }
  EXPECT_EQ(s.chatMessages(g.id, m1.id, 2).at(0).text, "привіт");
}

TYPED_TEST(ChatTest, APollerFollowingTheLastIdMissesNoMessageOfConcurrentWriters) {
  const Game g = this->runningGame();
  constexpr int kEach = 25;
  auto writer1 = this->open();
  auto writer2 = this->open();
  auto poller = this->open();
  std::atomic<int> writersDone{0};
  std::set<Id> seen;
  std::thread p([&] {
    Id last = 1;
    for (;;) {
      const bool finalPoll = writersDone == 2;
      for (const ChatMessage& m : poller->chatMessages(g.id, last, 0)) {
        seen.insert(m.id);
        last = std::max(last, m.id);
      }
      if (finalPoll) break;
    }
  });
  auto write = [&](Storage& s, int seat) {
    for (int i = 0; i < kEach; ++i) s.addChatMessage(g.id, seat, "m" + std::to_string(i));
    ++writersDone;
  };
  std::thread w1([&] { write(*writer1, 1); });
  std::thread w2([&] { write(*writer2, 2); });
  w1.join();
  w2.join();
  p.join();
  EXPECT_EQ(seen.size(), std::size_t(2 * kEach));
  EXPECT_EQ(this->store->chatMessages(g.id, 0, 0).size(), std::size_t(2 * kEach));
}

TYPED_TEST(ChatTest, ReadingMarksOnlyTheMessagesAddressedToTheReader) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  s.addChatMessage(g.id, 1, "one");
  s.addChatMessage(g.id, 1, "two");
  s.addChatMessage(g.id, 2, "three");
  EXPECT_EQ(s.unreadChatCount(g.id, 2), 2);
  EXPECT_EQ(s.unreadChatCount(g.id, 1), 1);
  EXPECT_EQ(s.markChatRead(g.id, 2), 2);
  EXPECT_EQ(s.markChatRead(g.id, 2), 0);
  EXPECT_EQ(s.unreadChatCount(g.id, 2), 0);
  EXPECT_EQ(s.unreadChatCount(g.id, 1), 1);
  for (const ChatMessage& m : s.chatMessages(g.id, 0, 0)) EXPECT_EQ(m.read, m.seat == 1) << m.text;
}

TYPED_TEST(ChatTest, OnlySeatedPlayersWrite) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  const Game waiting = s.createGame(this->firstSave(host), answerOf).game;
  EXPECT_FALSE(s.addChatMessage(waiting.id, 2, "nobody there").has_value());
  EXPECT_FALSE(s.addChatMessage(waiting.id, 3, "no such seat").has_value());
  EXPECT_FALSE(s.addChatMessage(waiting.id + 100, 1, "no such game").has_value());
  EXPECT_TRUE(s.chatMessages(waiting.id, 0, 0).empty());
}

TYPED_TEST(ChatTest, ProposalsWaitForReview) {
  auto& s = *this->store;
  const Id p = this->newPlayer("p");
  const Proposal a = s.addProposal(p, "ua", "КІТ", "add");
  const Proposal b = s.addProposal(p, "en", "zyx", "add");
  EXPECT_EQ(a.status, "new");
  EXPECT_EQ(a.created, kStart);
  auto fresh = s.proposals("new", 10);
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].text, "КІТ");
  EXPECT_EQ(fresh[0].language, "ua");
  EXPECT_EQ(fresh[1].id, b.id);
  EXPECT_TRUE(s.setProposalStatus(a.id, "accepted"));
  EXPECT_FALSE(s.setProposalStatus(b.id + 100, "accepted"));
  EXPECT_EQ(s.proposals("new", 10).size(), 1u);
  EXPECT_EQ(s.proposals("accepted", 10).at(0).id, a.id);
  EXPECT_EQ(s.proposals("new", 0).size(), 0u);
}

}  // namespace
}  // namespace storage_test
