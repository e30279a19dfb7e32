// A server process killed (SIGKILL) while it saves turns: every save it had
// acknowledged is in the database after a restart, and nothing is half-written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class CrashTest : public StorageTest<B> {
 protected:
  static std::string recordFor(int turn) {
    // Large enough that a write spans several pages.
    return "{\"turn\":" + std::to_string(turn) + ",\"pad\":\"" + std::string(20000, 'x') + "\"}";
  }

  // In the child: saves turn after turn and reports each one once it is
  // acknowledged (applyTurn returned). Never returns.
  [[noreturn]] void saveUntilKilled(Id gameId, int ackFd) {
    try {
      auto s = this->open();
      for (;;) {
        const Game g = *s->games().game(gameId);
        TurnSave t = this->nextSave(g, "crash" + std::to_string(g.currentTurn + 1));
        t.record = recordFor(t.turn);
        t.points = 1;
        t.stats = {StatsDelta{t.player, 0, 0, 0, 1, 0}};
        if (s->games().applyTurn(t, answerOf).status != SaveStatus::Applied) _exit(3);
        const std::int32_t acked = t.turn;
        if (write(ackFd, &acked, sizeof acked) != sizeof acked) _exit(4);
      }
    } catch (...) {
      _exit(2);
    }
  }
};
TYPED_TEST_SUITE(CrashTest, Backends, BackendNames);

TYPED_TEST(CrashTest, EveryAcknowledgedSaveSurvivesAKill) {
  const Game g = this->runningGame();
  for (int acksBeforeKill : {3, 17, 40}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      this->saveUntilKilled(g.id, fds[1]);
    }
    close(fds[1]);
    std::int32_t lastAck = 0;
    for (int i = 0; i < acksBeforeKill; ++i) {
      std::int32_t ack = 0;
      ASSERT_EQ(read(fds[0], &ack, sizeof ack), ssize_t(sizeof ack)) << "the saving child stopped early";
      lastAck = ack;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Acknowledgements already in the pipe count too.
    std::int32_t ack = 0;
    while (read(fds[0], &ack, sizeof ack) == ssize_t(sizeof ack)) lastAck = ack;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;

    auto restarted = this->open();
    const Game after = *restarted->games().game(g.id);
    EXPECT_GE(after.currentTurn, lastAck) << "an acknowledged save was lost";
    const auto turns = restarted->games().turnsOf(g.id);
    ASSERT_EQ(int(turns.size()), after.currentTurn) << "game row and turn rows disagree";
    for (int n = 2; n <= after.currentTurn; ++n) {
      ASSERT_EQ(restarted->games().turnRecord(g.id, n), this->recordFor(n)) << "turn " << n;
    }
    EXPECT_EQ(after.record, this->recordFor(after.currentTurn));
    // One point per turn after the first: the statistics moved with the turns.
    const std::int64_t points = restarted->statistics().stats(g.player1, Period::All, "all").points +
                                restarted->statistics().stats(g.player2, Period::All, "all").points;
    EXPECT_EQ(points, after.currentTurn - 1);
  }
}

}  // namespace
}  // namespace storage_test
