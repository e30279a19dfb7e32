#pragma once
// Group commit for the requests that write: saves and chat. They wait in a
// queue, not on a handler thread, and one writer thread runs what is queued
// as one transaction on a connection of its own, each request in a savepoint
// (a request that fails takes only its own writes back), commits once (one
// fsync for the batch) and only then answers them all. Should the commit
// fail, every request of the batch is answered as failed: an answered save
// is a durable one. While it commits the next batch gathers; handler threads
// never wait on a commit's fsync for these requests.
//
// A request may also be prepared first (addPrepared): a thread of its own
// runs Prepare, which reads and checks (on a connection of its own, outside
// the group) and hands the writer only what must be written, as a Job. The
// writer's batch is then the writes alone, and the next requests are
// checked while it waits on its fsync.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "storage/storage.h"
#include "transport/packet.h"

namespace server::game {

using verdano::transport::Json;

class GroupedWrites {
 public:
  // Handles one request (as GameService::handleMessage) on the group's
  // connection; may throw, which fails that request alone.
  using Run = std::function<Json(const Json& message, const std::string& peerAddress)>;
  // What a request gets when its batch could not be committed (or the
  // writer stops before running it): a failed answer naming its action.
  using Refusal = std::function<Json(const Json& message)>;
  using Answer = std::function<void(Json)>;
  // The writer's part of a prepared request: runs in the group, gives the answer.
  using Job = std::function<Json()>;
  // Nothing: the request is run whole by the writer, as add() does.
  using Prepare = std::function<std::optional<Job>(const Json& message, const std::string& peerAddress)>;

  GroupedWrites(std::shared_ptr<storage::Storage> connection, Run run, Refusal refusal, std::size_t maxBatch = 64,
                Prepare prepare = nullptr);
  // Requests still queued are answered with the refusal; waits for the batch under way.
  ~GroupedWrites();
  GroupedWrites(const GroupedWrites&) = delete;
  GroupedWrites& operator=(const GroupedWrites&) = delete;

  // Never blocks on the database; answer runs later on the writer thread.
  void add(Json message, std::string peerAddress, Answer answer);
  // Prepares the request first (add() when there is no Prepare).
  void addPrepared(Json message, std::string peerAddress, Answer answer);

 private:
  struct State;
  static void drain(const std::shared_ptr<State>& state);
  static void prepareQueued(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

}  // namespace server::game
