#pragma once
// Internal to the transport: answers that come from threads the network
// threads do not own (the deferred path) reach their connections through one
// inbox per io_context. A batch of answers then costs one post to the network
// thread, and one wake-up of its reactor, instead of one of each per answer.
#include <boost/asio/execution_context.hpp>
#include <boost/asio/post.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace verdano::transport::detail {

// A connection that takes an answer's frame on its network thread.
class AnswerTarget {
 public:
  virtual ~AnswerTarget() = default;
  virtual void onAnswer(std::string frame) = 0;
};

class AnswerInbox final : public boost::asio::execution_context::service {
 public:
  using key_type = AnswerInbox;
  static inline boost::asio::execution_context::id id;

  explicit AnswerInbox(boost::asio::execution_context& context) : service(context) {}

  // Any thread. The frame reaches to->onAnswer on executor's thread, in the
  // order delivered; executor must belong to this inbox's io_context.
  template <class Executor>
  void deliver(const Executor& executor, std::shared_ptr<AnswerTarget> to, std::string frame) {
    bool post = false;
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back({std::move(to), std::move(frame)});
      post = !scheduled_;
      scheduled_ = true;
    }
    if (post) boost::asio::post(executor, [this] { flush(); });
  }

 private:
  struct Item {
    std::shared_ptr<AnswerTarget> to;
    std::string frame;
  };

  void flush() {
    std::vector<Item> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(waiting_);
      scheduled_ = false;
    }
    for (auto& item : batch) item.to->onAnswer(std::move(item.frame));
  }

  // The io_context is going: connections still waiting for an answer let go
  // of it while the other services (their sockets') still exist.
  void shutdown() override {
    std::vector<Item> gone;
    std::lock_guard lock(mutex_);
    gone.swap(waiting_);
  }

  std::mutex mutex_;
  std::vector<Item> waiting_;  // guarded by mutex_
  bool scheduled_ = false;     // a flush is posted and has not yet taken waiting_
};

}  // namespace verdano::transport::detail
