// The writing requests' queue: what is queued while a batch runs is run as
// one group; a request that throws is answered as an internal error and
// takes only its own writes back; no request is answered before its group's
// commit, and what is still queued at shutdown is refused, never dropped.
#include "game/grouped_writes.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "storage_fixture.h"

namespace storage_test {
namespace {

using server::game::GroupedWrites;
using verdano::transport::Json;

template <typename B>
class GroupedWritesTest : public StorageTest<B> {};
TYPED_TEST_SUITE(GroupedWritesTest, Backends, BackendNames);

constexpr ChatLimits kNoLimits{0, 0, 0};

struct Answers {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Json> got;
  explicit Answers(std::size_t n) : got(n, Json("none")) {}
  void set(std::size_t i, Json a) {
    std::lock_guard lock(mutex);
    got[i] = std::move(a);
    changed.notify_all();
  }
  bool waitAll() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const auto& a : got)
        if (a == Json("none")) return false;
      return true;
    });
  }
};

TYPED_TEST(GroupedWritesTest, AThrowingRequestFailsAloneAndTheOthersAreCommittedTogether) {
  const Game g = this->runningGame();
  std::shared_ptr<Storage> writer = this->open();
  auto reader = this->open();
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool firstEntered = false, released = false;
  std::vector<int> seenInGroup;  // per request: the committed chat count it saw from outside
  Answers answers(4);
  {
    GroupedWrites writes(
        writer,
        [&](const Json& m, const std::string&) -> Json {
          const int n = m.at("n").get<int>();
          if (n == 0) {
            // Holds the first batch, so that the next three queue into one.
            std::unique_lock lock(gateMutex);
            firstEntered = true;
            gateChanged.notify_all();
            gateChanged.wait(lock, [&] { return released; });
          }
          writer->chat().addChatMessage(g.id, 1, "message " + std::to_string(n), kNoLimits);
          if (n == 2) throw std::runtime_error("the handler failed");
          seenInGroup.push_back(static_cast<int>(reader->chat().chatMessages(g.id, 0, 0, 10).size()));
          return Json{{"action", "sendChatMessage"}, {"n", n}};
        },
        [](const Json& m) {
          return Json{{"failed", "busy"}, {"n", m.at("n")}};
        });
    writes.add(Json{{"n", 0}}, "", [&](Json a) { answers.set(0, std::move(a)); });
    {
      std::unique_lock lock(gateMutex);
      gateChanged.wait(lock, [&] { return firstEntered; });
    }
    for (int n = 1; n <= 3; ++n) writes.add(Json{{"n", n}}, "", [&, n](Json a) { answers.set(n, std::move(a)); });
    {
      std::lock_guard lock(gateMutex);
      released = true;
      gateChanged.notify_all();
    }
    ASSERT_TRUE(answers.waitAll());
  }
  EXPECT_EQ(answers.got[0].at("n"), 0);
  EXPECT_EQ(answers.got[1].at("n"), 1);
  EXPECT_FALSE(answers.got[2].is_object()) << "a throwing request gets the internal error";
  EXPECT_EQ(answers.got[3].at("n"), 3);
  // Requests 1 and 3 ran in one group: neither saw the other's message from
  // outside before the commit, only the first batch's.
  EXPECT_EQ(seenInGroup, (std::vector<int>{0, 1, 1}));
  std::vector<std::string> texts;
  for (const auto& m : reader->chat().chatMessages(g.id, 0, 0, 10)) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"message 0", "message 1", "message 3"}));
}

// Prepared requests: Prepare runs on a thread of its own, not the writer's;
// the writer runs the job it gives (its writes committed with the group),
// and a request Prepare gives nothing for, or that it throws on, whole.
TYPED_TEST(GroupedWritesTest, APreparedRequestLeavesTheWriterOnlyItsJob) {
  const Game g = this->runningGame();
  std::shared_ptr<Storage> writer = this->open();
  auto reader = this->open();
  std::mutex mutex;
  std::thread::id preparedOn, ranOn;
  Answers answers(3);
  {
    GroupedWrites writes(
        writer,
        [&](const Json& m, const std::string&) -> Json {
          return Json{{"whole", m.at("n")}};
        },
        [](const Json&) {
          return Json{{"failed", "busy"}};
        },
        64,
        [&](const Json& m, const std::string&) -> std::optional<GroupedWrites::Job> {
          const int n = m.at("n").get<int>();
          if (n == 1) return std::nullopt;
          if (n == 2) throw std::runtime_error("cannot prepare");
          {
            std::lock_guard lock(mutex);
            preparedOn = std::this_thread::get_id();
          }
          return [&, n]() -> Json {
            {
              std::lock_guard lock(mutex);
              ranOn = std::this_thread::get_id();
            }
            writer->chat().addChatMessage(g.id, 1, "prepared " + std::to_string(n), kNoLimits);
            return Json{{"job", n}};
          };
        });
    for (int n = 0; n < 3; ++n)
      writes.addPrepared(Json{{"n", n}}, "", [&, n](Json a) { answers.set(n, std::move(a)); });
    ASSERT_TRUE(answers.waitAll());
  }
  EXPECT_EQ(answers.got[0], (Json{{"job", 0}}));
  EXPECT_EQ(answers.got[1], (Json{{"whole", 1}}));
  EXPECT_EQ(answers.got[2], (Json{{"whole", 2}}));
  EXPECT_NE(preparedOn, ranOn);
  EXPECT_NE(preparedOn, std::this_thread::get_id());
  const auto stored = reader->chat().chatMessages(g.id, 0, 0, 10);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].text, "prepared 0");
}

TYPED_TEST(GroupedWritesTest, WhatIsQueuedAtShutdownIsRefused) {
  std::shared_ptr<Storage> writer = this->open();
  Answers answers(3);
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool entered = false;
  {
    GroupedWrites writes(
        writer,
        [&](const Json& m, const std::string&) -> Json {
          {
            std::lock_guard lock(gateMutex);
            entered = true;
            gateChanged.notify_all();
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return Json{{"n", m.at("n")}};
        },
        [](const Json& m) {
          return Json{{"failed", "busy"}, {"n", m.at("n")}};
        });
    writes.add(Json{{"n", 0}}, "", [&](Json a) { answers.set(0, std::move(a)); });
    std::unique_lock lock(gateMutex);
    gateChanged.wait(lock, [&] { return entered; });
    lock.unlock();
    for (int n = 1; n <= 2; ++n) writes.add(Json{{"n", n}}, "", [&, n](Json a) { answers.set(n, std::move(a)); });
  }  // stops while the first batch runs
  ASSERT_TRUE(answers.waitAll());
  EXPECT_FALSE(answers.got[0].contains("failed")) << "the batch under way finishes";
  EXPECT_EQ(answers.got[1].value("failed", ""), "busy");
  EXPECT_EQ(answers.got[2].value("failed", ""), "busy");
}

}  // namespace
}  // namespace storage_test
