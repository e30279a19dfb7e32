/*
 * Gives a test blocking questions over an event-driven socket: a request sends one form and pumps
 * the Qt event loop until the response handler has stored an answer. The handler and the request
 * share a single answer slot and flag, so requests must follow one another and not overlap.
 */
#include "server_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <stdexcept>

#include "net/connection_settings.h"
#include "platform/qt/socket_io_client.h"

namespace online_test {
namespace {

void pumpUntil(const std::function<bool()>& done, int milliseconds, const std::string& what) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) throw std::runtime_error("probe: no " + what);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

}  // namespace

ServerProbe::ServerProbe(const LocalServer& server) : server_(server) {
  platform::SocketOptions options;
  options.url = server.endpoint();
  options.caFile = server.caFile();
  socket_ = std::make_unique<platform::qt::QtSocketIoClient>(options);
  socket_->on("response", [this](const std::string& payload) {
    answer_ = payload;
    answered_ = true;
  });
  socket_->open();
  pumpUntil([this] { return socket_->isOpen(); }, 10000, "connection");
}

ServerProbe::~ServerProbe() = default;

Json ServerProbe::request(Json form, const std::string& deviceId) {
  for (auto& [key, value] : form.items()) {
    // Every form value travels as a string: 7 becomes "7" and true becomes "true".
    if (!value.is_string()) value = value.dump();
  }
  net::ConnectionSettings credential;
  credential.clientId = server_.clientId();
  credential.clientSecret = server_.clientSecret();
  form["deviceModel"] = "probe";
  form["deviceUniqueIdentifier"] = deviceId;
  form["deviceName"] = "probe";
  form["facebookId"] = "";
  if (!form.contains("language")) form["language"] = "en";
  form["version"] = "1.0.0";
  form["auth"] = credential.authorization();
  // Cleared before sending, or the previous answer's flag would end the wait at once.
  answered_ = false;
  // Encoded twice: the form becomes JSON text, and that text becomes a JSON string literal.
  socket_->emitEvent("message", Json(form.dump()).dump());
  pumpUntil([this] { return answered_; }, 10000, "answer to " + form.value("action", std::string()));
  auto answer = Json::parse(answer_, nullptr, false);
  // An answer may be wrapped the same way, so a string is parsed once more. With exceptions off,
  // malformed text gives a discarded value and does not throw.
  if (answer.is_string()) answer = Json::parse(answer.get<std::string>(), nullptr, false);
  return answer;
}

}  // namespace online_test
