// A handler that answers later from a thread of its own: the answer reaches
// the client; one for a connection that closed, or for a server that has
// stopped, is dropped without harm.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transport/transport_server.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using verdano::transport::Json;
using verdano::transport::Request;

// Defers requests that name a delay ("deferMs") and answers them from a
// thread of its own; everything else goes the ordinary way.
class LaterHandler final : public verdano::transport::MessageHandler {
 public:
  ~LaterHandler() override { joinAll(); }
  Json handle(const Request& request) override {
    Json a = request.message;
    a["path"] = "ordinary";
    return a;
  }
  bool handleDeferred(const Request& request, std::function<void(Json)> answer) override {
    if (!request.message.contains("deferMs")) return false;
    const int ms = request.message["deferMs"].get<int>();
    Json a = request.message;
    a["path"] = "deferred";
    std::lock_guard lock(mutex_);
    threads_.emplace_back([ms, a = std::move(a), answer = std::move(answer)]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      answer(std::move(a));
    });
    return true;
  }
  void joinAll() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// A Socket.IO client by hand, just enough to connect and ask.
class Client {
 public:
  explicit Client(int port) : ws_(io_) {
    asio::ip::tcp::resolver resolver(io_);
    asio::connect(beast::get_lowest_layer(ws_), resolver.resolve("127.0.0.1", std::to_string(port)));
    ws_.handshake("127.0.0.1", "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(read().substr(0, 1), "0");  // open
    ws_.write(asio::buffer(std::string("40")));
    EXPECT_EQ(read().substr(0, 2), "40");  // connected
  }
  void ask(const Json& form) { ws_.write(asio::buffer("42" + Json::array({"message", form.dump()}).dump())); }
  Json answer() {
    const std::string frame = read();
    EXPECT_EQ(frame.substr(0, 2), "42") << frame;
    const Json event = Json::parse(frame.substr(2));
    EXPECT_EQ(event[0], "response");
    return event[1];
  }
  void close() { ws_.close(beast::websocket::close_code::normal); }

  std::string read() {
    beast::flat_buffer buffer;
    ws_.read(buffer);
    return beast::buffers_to_string(buffer.data());
  }
  asio::io_context io_;
  beast::websocket::stream<asio::ip::tcp::socket> ws_;
};

struct DeferredAnswerTest : ::testing::Test {
  void SetUp() override {
    verdano::transport::TransportConfig config;
    config.plainPort = 0;
    config.bindAddress = "127.0.0.1";
    config.workerThreads = 2;
    config.closeTimeout = std::chrono::milliseconds(500);
    server = std::make_unique<verdano::transport::TransportServer>(config, handler);
    server->start();
  }
  void TearDown() override {
    if (server) server->stop(std::chrono::milliseconds(0));
    server.reset();
    handler->joinAll();
  }
  std::shared_ptr<LaterHandler> handler = std::make_shared<LaterHandler>();
  std::unique_ptr<verdano::transport::TransportServer> server;
};

TEST_F(DeferredAnswerTest, AnswersFromAnotherThreadReachTheClientBesideOrdinaryOnes) {
  Client client(server->plainPort());
  client.ask({{"action", "slow"}, {"deferMs", 150}});
  client.ask({{"action", "plain"}});
  client.ask({{"action", "quick"}, {"deferMs", 0}});
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    const Json a = client.answer();
    seen.push_back(a["action"].get<std::string>() + "/" + a["path"].get<std::string>());
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"plain/ordinary", "quick/deferred", "slow/deferred"}));
  client.close();
}

TEST_F(DeferredAnswerTest, AnAnswerForAClosedConnectionIsDroppedAndTheServerCarriesOn) {
  {
    Client gone(server->plainPort());
    gone.ask({{"action", "late"}, {"deferMs", 200}});
    gone.close();
  }
  handler->joinAll();  // the answer has been given to a connection that is gone
  Client client(server->plainPort());
  client.ask({{"action", "after"}, {"deferMs", 0}});
  EXPECT_EQ(client.answer()["action"], "after");
  client.close();
}

TEST_F(DeferredAnswerTest, AnAnswerAfterTheServerStoppedIsDropped) {
  Client client(server->plainPort());
  client.ask({{"action", "late"}, {"deferMs", 300}});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server->stop(std::chrono::milliseconds(0));
  server.reset();
  handler->joinAll();  // answers into a transport that no longer exists
  // The connection was closed without the answer.
  EXPECT_THROW(client.read(), boost::system::system_error);
}

}  // namespace
