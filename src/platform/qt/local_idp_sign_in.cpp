/*
 * Signs in by running an external program and keeping what it prints. logIn() starts the process
 * and returns; when it ends, its JSON output is parsed and the token, subject, name, picture and
 * expiry go into five preference keys. accessToken(), userId() and request() read those keys back
 * each time, so a sign-in lasts across restarts without any session state in the object.
 */
#include "local_idp_sign_in.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <nlohmann/json.hpp>

namespace platform::qt {

namespace {

constexpr const char* kToken = "platform.signIn.token";
constexpr const char* kSubject = "platform.signIn.sub";
constexpr const char* kName = "platform.signIn.name";
constexpr const char* kPicture = "platform.signIn.picture";
constexpr const char* kExpires = "platform.signIn.exp";

// The "exp" of a JWT's payload, 0 when unreadable (read only to drop a stale token here).
long long expiryOf(const std::string& token) {
  const auto a = token.find('.'), b = token.find('.', a + 1);
  if (a == std::string::npos || b == std::string::npos) return 0;
  const QByteArray payload = QByteArray::fromBase64(QByteArray::fromStdString(token.substr(a + 1, b - a - 1)),
                                                    QByteArray::Base64UrlEncoding);
  // The last argument turns exceptions off: malformed JSON gives a discarded value, which is not
  // an object, and the result is 0.
  const auto j = nlohmann::json::parse(payload.toStdString(), nullptr, false);
  return j.is_object() && j.contains("exp") && j["exp"].is_number() ? j["exp"].get<long long>() : 0;
}

}  // namespace

LocalIdpSignIn::LocalIdpSignIn(Preferences& preferences, Log& log, LocalIdpConfig config)
    : prefs_(preferences), log_(log), config_(std::move(config)) {}

void LocalIdpSignIn::initialize(std::function<void()> done) {
  // There is nothing to wait for, so the callback runs before this returns.
  initialized_ = true;
  if (done) done();
}

std::optional<std::string> LocalIdpSignIn::accessToken() const {
  const std::string token = prefs_.getString(kToken, "");
  if (token.empty()) return std::nullopt;
  const long long exp = std::stoll(prefs_.getString(kExpires, "0"));
  // An expiry of 0 means none could be read, and the token then counts until sign-out. Otherwise
  // it ends on the very second: with 1000 stored, it is gone at 1000. The keys themselves stay in
  // the preferences.
  if (exp > 0 && QDateTime::currentSecsSinceEpoch() >= exp) return std::nullopt;
  return token;
}

// Goes through accessToken(), so the stored subject is not reported once the token has expired.
std::string LocalIdpSignIn::userId() const { return accessToken() ? prefs_.getString(kSubject, "") : std::string(); }

void LocalIdpSignIn::logIn(std::function<void(const SignInResult&)> done) {
  if (config_.program.isEmpty() || config_.keyDir.isEmpty() || config_.name.isEmpty()) {
    if (done) done(SignInResult{false, false, "sign-in is not set up (--idp, --idp-dir, --sign-in-name)"});
    return;
  }
  // On the heap because it must outlive this call; whichever handler ends the sign-in schedules
  // its deletion.
  auto* process = new QProcess();
  QStringList args{config_.keyDir, QStringLiteral("--name"), config_.name};
  if (!config_.picture.isEmpty()) args << QStringLiteral("--picture") << config_.picture;
  QObject::connect(process, &QProcess::finished, process, [this, process, done](int code, QProcess::ExitStatus) {
    process->deleteLater();
    const auto result = nlohmann::json::parse(process->readAllStandardOutput().toStdString(), nullptr, false);
    // Exit code and output must both be good: an exit code of 0 without a text id_token still
    // counts as a failure, and nothing is stored.
    if (code != 0 || !result.is_object() || !result.contains("id_token") || !result["id_token"].is_string()) {
      const QString why = QString::fromUtf8(process->readAllStandardError()).trimmed();
      if (done) done(SignInResult{false, false, "the identity provider failed: " + why.toStdString()});
      return;
    }
    const std::string token = result["id_token"].get<std::string>();
    prefs_.setString(kToken, token);
    prefs_.setString(kSubject, result.value("sub", ""));
    prefs_.setString(kName, result.value("name", ""));
    prefs_.setString(kPicture, result.value("picture", ""));
    // Kept as text, since the preferences' integers are plain int and the expiry is a long long.
    prefs_.setString(kExpires, std::to_string(expiryOf(token)));
    prefs_.save();
    log_.line("signed in with the local identity provider");
    if (done) done(SignInResult{true, false, {}});
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError e) {
    // A program that fails to start never emits finished, so this is the only place to report it.
    // A crash does emit finished, and answering here as well would call done twice.
    if (e != QProcess::FailedToStart) return;
    process->deleteLater();
    if (done)
      done(SignInResult{false, false, "the identity provider did not start: " + process->errorString().toStdString()});
  });
  process->start(config_.program, args);
}

void LocalIdpSignIn::logOut() {
  // Must list each key that logIn() writes, or part of the old identity stays behind.
  for (const char* key : {kToken, kSubject, kName, kPicture, kExpires}) prefs_.deleteKey(key);
  prefs_.save();
}

void LocalIdpSignIn::request(const std::string& asked, std::function<void(bool, const std::string&)> done) {
  if (!done) return;
  // Graph-style paths come with or without their leading slash.
  const std::string query = asked.rfind('/', 0) == 0 ? asked.substr(1) : asked;
  if (!accessToken()) {
    done(false, "not signed in");
    return;
  }
  const std::string name = prefs_.getString(kName, "");
  // Must come before the "me" test, whose prefix matches picture requests too.
  if (query.rfind("me/picture", 0) == 0) {
    done(true, nlohmann::json({{"data", {{"url", prefs_.getString(kPicture, "")}}}}).dump());
    return;
  }
  if (query.rfind("me", 0) == 0) {
    // The first name is what precedes the first space: "Ann Lee" gives "Ann", and a name without a
    // space is used whole.
    const auto space = name.find(' ');
    done(true, nlohmann::json({{"id", prefs_.getString(kSubject, "")},
                               {"name", name},
                               {"first_name", space == std::string::npos ? name : name.substr(0, space)}})
                   .dump());
    return;
  }
  done(false, "unknown request");
}

}  // namespace platform::qt
