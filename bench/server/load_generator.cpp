// Load generator for a Socket.IO-over-WebSocket server: N connections, each
// sending one "message" event and waiting for its "response" before the next
// (as the game client polls). Reports requests per second, p50 and p99, and
// how many answers were refusals ("failed").
//   verdano-load-generator --port P [--connections N] [--seconds S] [--warmup S] [--threads T] [--bytes B]
//                          [--games G]
// Connection c polls game c+1; with --games G (at least N) the polls go round
// all G games instead (connection c asks for c+1, c+1+N, ... wrapping at G),
// so that a game is asked for only once every G/N rounds, as when many real
// clients poll every few seconds.
// Its own block, first: Asio's awaitable.hpp needs std::exchange.
#include <utility>

#include <algorithm>
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string host = "127.0.0.1";
  std::string port;
  int connections = 100;
  double seconds = 10;
  double warmup = 2;
  int threads = 2;
  std::size_t bytes = 1000;
  int games = 0;  // 0: each connection polls its own game
};

struct Shared {
  std::atomic<bool> measuring{false};
  std::atomic<bool> done{false};
  std::atomic<int> connected{0};
  std::atomic<long> failures{0};
  std::atomic<long> refused{0};  // answers carrying "failed"
  std::mutex mutex;
  std::vector<std::vector<double>> latencies;  // per connection, microseconds
};

std::string requestFrame(std::size_t bytes, long gameId) {
  // A poll-like form as JSON text inside the event, padded to about `bytes`.
  std::string form = "{\"action\":\"checkForChangedTurn\",\"gameId\":\"" + std::to_string(gameId) +
                     "\",\"deviceUniqueIdentifier\":\"bench-device\",\"language\":\"en\",\"pad\":\"";
  if (form.size() + 3 < bytes) form.append(bytes - form.size() - 3, 'x');
  form += "\"}";
  std::string escaped;
  for (char c : form) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  return "42[\"message\",\"" + escaped + "\"]";
}

asio::awaitable<void> runConnection(const Options& opt, Shared& shared, int index) {
  auto executor = co_await asio::this_coro::executor;
  std::vector<double> mine;
  try {
    tcp::resolver resolver(executor);
    websocket::stream<beast::tcp_stream> ws(executor);
    const auto endpoints = co_await resolver.async_resolve(opt.host, opt.port, asio::use_awaitable);
    co_await beast::get_lowest_layer(ws).async_connect(endpoints, asio::use_awaitable);
    beast::get_lowest_layer(ws).expires_never();
    ws.read_message_max(16u << 20);
    co_await ws.async_handshake(opt.host, "/socket.io/?EIO=4&transport=websocket", asio::use_awaitable);
    beast::flat_buffer buffer;
    auto readText = [&]() -> asio::awaitable<std::string> {
      buffer.clear();
      co_await ws.async_read(buffer, asio::use_awaitable);
      co_return beast::buffers_to_string(buffer.data());
    };
    std::string frame = co_await readText();  // open packet
    ws.text(true);
    co_await ws.async_write(asio::buffer(std::string("40")), asio::use_awaitable);
    while ((frame = co_await readText()).rfind("40", 0) != 0) {
    }
    ++shared.connected;
    long game = index + 1;
    std::string request = requestFrame(opt.bytes, game);
    while (!shared.done) {
      if (opt.games > 0) {
        game += opt.connections;
        if (game > opt.games) game = (game - 1) % opt.games + 1;
        request = requestFrame(opt.bytes, game);
      }
      const auto sent = Clock::now();
      co_await ws.async_write(asio::buffer(request), asio::use_awaitable);
      while (true) {
        frame = co_await readText();
        if (frame == "2") {
          co_await ws.async_write(asio::buffer(std::string("3")), asio::use_awaitable);
          continue;
        }
        if (frame.rfind("42", 0) == 0) break;
      }
      if (shared.measuring && frame.find("\"failed\"") != std::string::npos) ++shared.refused;
      if (shared.measuring) {
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
      }
    }
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
  } catch (const std::exception&) {
    ++shared.failures;
  }
  std::lock_guard lock(shared.mutex);
  shared.latencies.push_back(std::move(mine));
}

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--host") opt.host = value;
    else if (key == "--port") opt.port = value;
    else if (key == "--connections") opt.connections = std::atoi(value);
    else if (key == "--seconds") opt.seconds = std::atof(value);
    else if (key == "--warmup") opt.warmup = std::atof(value);
    else if (key == "--threads") opt.threads = std::atoi(value);
    else if (key == "--bytes") opt.bytes = static_cast<std::size_t>(std::atol(value));
    else if (key == "--games") opt.games = std::atoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (opt.port.empty() || opt.connections <= 0 || opt.threads <= 0 || (opt.games != 0 && opt.games < opt.connections)) {
    std::fprintf(
        stderr,
        "usage: %s --port P [--connections N] [--seconds S] [--warmup S] [--threads T] [--bytes B] [--games G>=N]\n",
        argv[0]);
    return 2;
  }

  Shared shared;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  for (int t = 0; t < opt.threads; ++t) contexts.push_back(std::make_unique<asio::io_context>(1));
  for (int c = 0; c < opt.connections; ++c) {
    asio::co_spawn(*contexts[c % opt.threads], runConnection(opt, shared, c), asio::detached);
  }
  std::vector<std::thread> threads;
  for (auto& ctx : contexts) threads.emplace_back([&ctx] { ctx->run(); });

  std::this_thread::sleep_for(std::chrono::duration<double>(opt.warmup));
  shared.measuring = true;
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(opt.seconds));
  shared.measuring = false;
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  shared.done = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto& ctx : contexts) ctx->stop();
  for (auto& t : threads) t.join();

  std::vector<double> all;
  for (auto& v : shared.latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  auto pct = [&all](double p) {
    return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))] / 1000.0;
  };
  std::printf("connections %d (joined %d, failed %ld), %.1f s: %.0f req/s, p50 %.2f ms, p99 %.2f ms, refused %ld\n",
              opt.connections, shared.connected.load(), shared.failures.load(), elapsed,
              static_cast<double>(all.size()) / elapsed, pct(0.50), pct(0.99), shared.refused.load());
  return shared.failures.load() == 0 ? 0 : 1;
}
