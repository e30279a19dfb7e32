// The floor the game server's transport is measured against: a bare
// Boost.Beast WebSocket server speaking just enough Engine.IO/Socket.IO v4
// for the load generator (open, connect, events), answering every "message"
// event with its request object as "response", as the reference Node server
// does. No limits, no pings, no sessions: nothing but the wire.
//   verdano-bare-echo [--port P] [--threads T]
// One io_context per thread, each accepting on its own; prints
// "listening on port N" to stderr.
// Its own block, first: Asio's awaitable.hpp needs std::exchange.
#include <utility>

#include <sys/socket.h>
#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

asio::awaitable<void> serve(tcp::socket socket) {
  websocket::stream<beast::tcp_stream> ws(std::move(socket));
  try {
    co_await ws.async_accept(asio::use_awaitable);
    ws.text(true);
    co_await ws.async_write(
        asio::buffer(std::string(
            R"(0{"sid":"bare","upgrades":[],"pingInterval":600000,"pingTimeout":600000,"maxPayload":1000000})")),
        asio::use_awaitable);
    beast::flat_buffer buffer;
    for (;;) {
      buffer.clear();
      co_await ws.async_read(buffer, asio::use_awaitable);
      const std::string_view frame(static_cast<const char*>(buffer.data().data()), buffer.size());
      std::string reply;
      if (frame == "40") {
        reply = R"(40{"sid":"bare-socket"})";
      } else if (frame.rfind("42", 0) == 0) {
        // 42["message","<the form as JSON text>"] -> 42["response",<the form>]
        const auto event = nlohmann::json::parse(frame.substr(2), nullptr, false);
        if (!event.is_array() || event.size() < 2) continue;
        const auto& form = event[1];
        reply = "42[\"response\"," +
                (form.is_string() ? nlohmann::json::parse(form.get<std::string>(), nullptr, false) : form).dump() + "]";
      } else {
        continue;  // pongs and anything else: no answer
      }
      co_await ws.async_write(asio::buffer(reply), asio::use_awaitable);
    }
  } catch (const std::exception&) {
    // The peer went away.
  }
}

asio::awaitable<void> acceptLoop(tcp::acceptor& acceptor) {
  for (;;) {
    tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
    socket.set_option(tcp::no_delay(true));
    asio::co_spawn(acceptor.get_executor(), serve(std::move(socket)), asio::detached);
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned short port = 0;
  int threads = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0) port = static_cast<unsigned short>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--threads") == 0) threads = std::max(1, std::atoi(argv[i + 1]));
  }
  // The first context binds (port 0 picks one); the others share the port.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  const auto endpoint = [&](unsigned short p) { return tcp::endpoint(asio::ip::make_address("127.0.0.1"), p); };
  for (int t = 0; t < threads; ++t) {
    contexts.push_back(std::make_unique<asio::io_context>(1));
    auto acceptor = std::make_unique<tcp::acceptor>(*contexts.back());
    acceptor->open(tcp::v4());
    acceptor->set_option(asio::socket_base::reuse_address(true));
    const int one = 1;
    ::setsockopt(acceptor->native_handle(), SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    acceptor->bind(endpoint(port));
    acceptor->listen(4096);
    port = acceptor->local_endpoint().port();
    acceptors.push_back(std::move(acceptor));
  }
  std::fprintf(stderr, "listening on port %u\n", static_cast<unsigned>(port));
  for (std::size_t t = 0; t < contexts.size(); ++t) {
    asio::co_spawn(*contexts[t], acceptLoop(*acceptors[t]), asio::detached);
  }
  std::vector<std::thread> running;
  for (std::size_t t = 1; t < contexts.size(); ++t) running.emplace_back([&, t] { contexts[t]->run(); });
  contexts.front()->run();
  for (auto& r : running) r.join();
}
