/*
 * Checks chat messages, word proposals and chat reports on each backend. Messages go in through
 * addChatMessage, mostly by way of add(), and are read back by game, last seen id, sending seat
 * and a cap on their number. Message times and the rate window follow the fixture's clock, which
 * the tests move by hand. The tests with threads open a separate connection for each thread, so
 * what they prove has to hold in the database and not in one store object.
 */
#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class ChatTest : public StorageTest<B> {};
TYPED_TEST_SUITE(ChatTest, Backends, BackendNames);

// Where limits are written out below, the order is burst, window in seconds, messages kept. A 0
// switches its limit off: {0, 0, 4} keeps four messages and lets any rate through.
constexpr ChatLimits kNoLimits{};
// A cap above the 50 messages that the largest test writes, so it cuts nothing off.
constexpr int kAll = 1000;

// A message added without limits; nullopt when the seat is empty.
std::optional<ChatMessage> add(Storage& s, Id game, int seat, const std::string& text,
                               const ChatLimits& limits = kNoLimits) {
  const ChatOutcome out = s.chat().addChatMessage(game, seat, text, limits);
  // Every refusal becomes nullopt, so a test that must tell TooFast from another status calls
  // addChatMessage itself.
  if (out.status != ChatStatus::Added) return std::nullopt;
  return out.message;
}

// Keeps the order of the messages, so comparing two lists checks their order as well as their
// content.
std::vector<Id> idsOf(const std::vector<ChatMessage>& messages) {
  std::vector<Id> ids;
  for (const ChatMessage& m : messages) ids.push_back(m.id);
  return ids;
}

TYPED_TEST(ChatTest, MessageIdsNeverStartAtOne) {
  // The client asks for messages above 1 after its first poll, so a message
  // with id 1 would never be shown.
  const Game g = this->runningGame();
  auto first = add(*this->store, g.id, 1, "hello");
  ASSERT_TRUE(first.has_value());
  EXPECT_GE(first->id, 2);
  EXPECT_EQ(idsOf(this->store->chat().chatMessages(g.id, 1, 0, kAll)), std::vector<Id>{first->id});
}

TYPED_TEST(ChatTest, MessagesNewerThanTheLastSeenOne) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const Game other = this->runningGame("other");
  const ChatMessage m1 = *add(s, g.id, 1, "hi");
  this->clock->advance(5);
  const ChatMessage m2 = *add(s, g.id, 2, "привіт");
  // Written in the same second as m2, so only the id can put the two in order.
  const ChatMessage m3 = *add(s, g.id, 1, "how are you?");
  add(s, other.id, 1, "elsewhere");
  EXPECT_LT(m1.id, m2.id);
  EXPECT_LT(m2.id, m3.id);
  EXPECT_EQ(m2.sender, g.player2);
  EXPECT_EQ(m2.created, kStart + 5);

  // A fromSeat of 0 means both seats. Asking above 1 must give the same as asking above 0, since
  // no message has an id below 2.
  struct Case {
    Id after;
    int fromSeat;
    std::vector<Id> expected;
  };
  const Case cases[] = {
      {0, 0, {m1.id, m2.id, m3.id}}, {1, 0, {m1.id, m2.id, m3.id}}, {m1.id, 0, {m2.id, m3.id}}, {m3.id, 0, {}},
      {0, 1, {m1.id, m3.id}},        {m1.id, 2, {m2.id}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(s.chat().chatMessages(g.id, c.after, c.fromSeat, kAll)), c.expected)
        << "after " << c.after << " from seat " << c.fromSeat;
  }
  EXPECT_EQ(s.chat().chatMessages(g.id, m1.id, 2, kAll).at(0).text, "привіт");
}

// Ids must become visible in rising order. If message 8 could be read before message 7, the poller
// would move on to 8, never ask for 7 again, and end with 49 ids instead of 50.
TYPED_TEST(ChatTest, APollerFollowingTheLastIdMissesNoMessageOfConcurrentWriters) {
  const Game g = this->runningGame();
  constexpr int kEach = 25;
  auto writer1 = this->open();
  auto writer2 = this->open();
  auto poller = this->open();
  std::atomic<int> writersDone{0};
  std::set<Id> seen;
  std::thread p([&] {
    // Starts where the client does after its first poll.
    Id last = 1;
    for (;;) {
      // Read before the query, not after it. Once both writers are done all their messages are
      // stored, so the poll that follows sees the rest. Checked after the query, a message added
      // in between would be lost.
      const bool finalPoll = writersDone == 2;
      for (const ChatMessage& m : poller->chat().chatMessages(g.id, last, 0, kAll)) {
        seen.insert(m.id);
        last = std::max(last, m.id);
      }
      if (finalPoll) break;
    }
  });
  auto write = [&](Storage& s, int seat) {
    for (int i = 0; i < kEach; ++i) add(s, g.id, seat, "m" + std::to_string(i));
    // Counted only after the last add has returned, which is what the poller's final round relies
    // on.
    ++writersDone;
  };
  std::thread w1([&] { write(*writer1, 1); });
  std::thread w2([&] { write(*writer2, 2); });
  w1.join();
  w2.join();
  p.join();
  EXPECT_EQ(seen.size(), std::size_t(2 * kEach));
  EXPECT_EQ(this->store->chat().chatMessages(g.id, 0, 0, kAll).size(), std::size_t(2 * kEach));
}

TYPED_TEST(ChatTest, ReadingMarksOnlyTheMessagesAddressedToTheReader) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  add(s, g.id, 1, "one");
  add(s, g.id, 1, "two");
  add(s, g.id, 2, "three");
  EXPECT_EQ(s.chat().unreadChatCount(g.id, 2), 2);
  EXPECT_EQ(s.chat().unreadChatCount(g.id, 1), 1);
  // Marks what the other seat wrote and returns how many messages changed, so the second call
  // finds nothing left and gives 0.
  EXPECT_EQ(s.chat().markChatRead(g.id, 2), 2);
  EXPECT_EQ(s.chat().markChatRead(g.id, 2), 0);
  EXPECT_EQ(s.chat().unreadChatCount(g.id, 2), 0);
  EXPECT_EQ(s.chat().unreadChatCount(g.id, 1), 1);
  // Seat 1's two messages were read by seat 2. Seat 1 has read nothing, so "three" stays unread.
  for (const ChatMessage& m : s.chat().chatMessages(g.id, 0, 0, kAll)) EXPECT_EQ(m.read, m.seat == 1) << m.text;
}

TYPED_TEST(ChatTest, OnlySeatedPlayersWrite) {
  auto& s = *this->store;
  const Id host = this->newPlayer("host");
  const Game waiting = s.games().createGame(this->firstSave(host), answerOf).game;
  // The game exists and is waiting, but seat 2 stays empty until somebody joins.
  EXPECT_FALSE(add(s, waiting.id, 2, "nobody there").has_value());
  EXPECT_FALSE(add(s, waiting.id, 3, "no such seat").has_value());
  EXPECT_FALSE(add(s, waiting.id + 100, 1, "no such game").has_value());
  EXPECT_TRUE(s.chat().chatMessages(waiting.id, 0, 0, kAll).empty());
}

TYPED_TEST(ChatTest, ASeatSendsAtMostTheBurstWithinTheWindow) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const Game other = this->runningGame("other");
  // Three messages in five seconds, with no bound on how many the game keeps.
  const ChatLimits limits{3, 5, 0};
  auto status = [&](Id game, int seat) { return s.chat().addChatMessage(game, seat, "m", limits).status; };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(status(g.id, 1), ChatStatus::Added) << i;
  EXPECT_EQ(status(g.id, 1), ChatStatus::TooFast);
  // The other seat and the same player's other game have their own allowance.
  EXPECT_EQ(status(g.id, 2), ChatStatus::Added);
  EXPECT_EQ(status(other.id, 1), ChatStatus::Added);
  this->clock->advance(4);
  // At 4 s the first three messages still fill the window.
  EXPECT_EQ(status(g.id, 1), ChatStatus::TooFast);
  this->clock->advance(1);  // the first three are 5 s old: out of the window
  EXPECT_EQ(status(g.id, 1), ChatStatus::Added);
  EXPECT_EQ(status(g.id, 1), ChatStatus::Added);
  EXPECT_EQ(status(g.id, 1), ChatStatus::Added);
  EXPECT_EQ(status(g.id, 1), ChatStatus::TooFast);
  // Three messages from each of the two windows. The refused ones were not stored.
  EXPECT_EQ(s.chat().chatMessages(g.id, 0, 1, kAll).size(), 6u);
}

TYPED_TEST(ChatTest, TheRateHoldsAcrossConnectionsWritingAtOnce) {
  // Two server processes on one database: each has its own connection, and
  // the limit is counted in the database, so together they still pass only
  // the burst.
  const Game g = this->runningGame();
  // Both connections write for the same seat, so 40 tries compete for five places. A limit counted
  // per connection would let ten through.
  const ChatLimits limits{5, 60, 0};
  auto a = this->open();
  auto b = this->open();
  std::atomic<int> added{0};
  auto write = [&](Storage& s) {
    for (int i = 0; i < 20; ++i) {
      if (s.chat().addChatMessage(g.id, 1, "flood", limits).status == ChatStatus::Added) ++added;
    }
  };
  std::thread ta([&] { write(*a); });
  std::thread tb([&] { write(*b); });
  ta.join();
  tb.join();
  EXPECT_EQ(added.load(), 5);
  EXPECT_EQ(this->store->chat().chatMessages(g.id, 0, 0, kAll).size(), 5u);
}

TYPED_TEST(ChatTest, AGameKeepsItsNewestMessagesAndAnAnswerTheNewestAsked) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const Game other = this->runningGame("other");
  std::vector<Id> ids;
  // Even i writes from seat 1, odd i from seat 2. With four kept, the first three of the seven are
  // dropped and ids[3] to ids[6] remain.
  for (int i = 0; i < 7; ++i) ids.push_back(add(s, g.id, 1 + i % 2, "m" + std::to_string(i), {0, 0, 4})->id);
  // The kept number is counted per game, so this message pushes nothing out of the first one.
  add(s, other.id, 1, "elsewhere", {0, 0, 4});
  const std::vector<Id> kept(ids.end() - 4, ids.end());
  EXPECT_EQ(idsOf(s.chat().chatMessages(g.id, 0, 0, kAll)), kept);
  EXPECT_EQ(s.chat().chatMessages(other.id, 0, 0, kAll).size(), 1u);

  // The seat and the last seen id filter first, then the newest of what is left are taken and
  // returned oldest first. Above ids[3] there are three messages; with newest 2 the answer is
  // ids[5] and ids[6].
  struct Case {
    Id after;
    int fromSeat;
    int newest;
    std::vector<Id> expected;
  };
  const Case cases[] = {
      {0, 0, 2, {ids[5], ids[6]}},  // the newest two, oldest first
      {0, 1, 1, {ids[6]}},          // seat 1 wrote ids 0, 2, 4, 6
      {ids[4], 0, 10, {ids[5], ids[6]}},
      {ids[3], 0, 2, {ids[5], ids[6]}},  // more above the last seen than asked: the newest
      {ids[6], 0, 2, {}},
      {0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(s.chat().chatMessages(g.id, c.after, c.fromSeat, c.newest)), c.expected)
        << "after " << c.after << " seat " << c.fromSeat << " newest " << c.newest;
  }
}

TYPED_TEST(ChatTest, ProposalsWaitForReview) {
  auto& s = *this->store;
  const Id p = this->newPlayer("p");
  const Proposal a = s.proposals().addProposal(p, "ua", "КІТ", "add");
  const Proposal b = s.proposals().addProposal(p, "en", "zyx", "add");
  EXPECT_EQ(a.status, "new");
  EXPECT_EQ(a.created, kStart);
  auto fresh = s.proposals().proposals("new", 10);
  // The proposals come back in the order they were added, though both carry the same time.
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].text, "КІТ");
  EXPECT_EQ(fresh[0].language, "ua");
  EXPECT_EQ(fresh[1].id, b.id);
  EXPECT_TRUE(s.proposals().setProposalStatus(a.id, "accepted"));
  // An unknown id changes nothing and is reported as false.
  EXPECT_FALSE(s.proposals().setProposalStatus(b.id + 100, "accepted"));
  EXPECT_EQ(s.proposals().proposals("new", 10).size(), 1u);
  EXPECT_EQ(s.proposals().proposals("accepted", 10).at(0).id, a.id);
  EXPECT_EQ(s.proposals().proposals("new", 0).size(), 0u);
}

}  // namespace
}  // namespace storage_test

namespace storage_test {
namespace {

template <typename B>
class ChatReportTest : public StorageTest<B> {};
TYPED_TEST_SUITE(ChatReportTest, Backends, BackendNames);

TYPED_TEST(ChatReportTest, OnlyTheOpponentsMessageOfTheGameIsReportedAndOnce) {
  auto& s = *this->store;
  const Game g = this->runningGame();
  const Game other = this->runningGame("other");
  const ChatMessage rude = *add(s, g.id, 2, "<b>rude</b>");
  const ChatMessage own = *add(s, g.id, 1, "hello");
  const ChatMessage elsewhere = *add(s, other.id, 2, "elsewhere");
  // Moves the clock so that the time of the report can be told from the time of the message.
  this->clock->advance(7);
  auto& reports = s.chatReports();
  EXPECT_FALSE(reports.report(g.id, 1, g.player1, own.id, this->clock->now())) << "one's own message";
  EXPECT_FALSE(reports.report(g.id, 1, g.player1, elsewhere.id, this->clock->now())) << "another game's";
  // The refused reports must not have muted the sender.
  EXPECT_FALSE(reports.muted(g.id, 2));

  const auto first = reports.report(g.id, 1, g.player1, rude.id, this->clock->now());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sender, g.player2);
  EXPECT_EQ(first->reporter, g.player1);
  EXPECT_EQ(first->senderSeat, 2);
  // The text is kept in the report exactly as written, markup included.
  EXPECT_EQ(first->text, "<b>rude</b>");
  EXPECT_EQ(first->messageTime, rude.created);
  EXPECT_EQ(first->created, rude.created + 7);
  this->clock->advance(3);
  // A second report of the same message gives back the first one. Its time stays at 7 s after the
  // message, although 10 s have passed by now.
  const auto again = reports.report(g.id, 1, g.player1, rude.id, this->clock->now());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, first->id);
  EXPECT_EQ(again->created, first->created);

  EXPECT_TRUE(reports.muted(g.id, 2));
  EXPECT_FALSE(reports.muted(g.id, 1)) << "the reporter may still write";
  EXPECT_FALSE(reports.muted(other.id, 2)) << "another game is another chat";
  ASSERT_EQ(reports.reports(10).size(), 1u);
}

}  // namespace
}  // namespace storage_test
