// The desktop's ads and push: house ads drawn over the scene from the
// inventory file, the interstitial's delayed close button and the input it
// takes from the scene; push notices from a real mosquitto shown once each
// while the app is not in front.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "../server/push/mqtt_broker.h"
#include "platform/qt/house_ads.h"
#include "platform/qt/local_idp_sign_in.h"
#include "platform/qt/mqtt_push.h"
#include "platform/qt/qt_downloads.h"
#include "platform/qt/qt_platform.h"
#include "push/mqtt_publisher.h"

namespace platform::qt {
namespace {

// Exercises the desktop services end to end on the local machine: ads drawn into the window, push
// notices through a broker, sign-in through a provider program, and pictures fetched from file
// addresses. Each test makes a temporary directory and builds a QtPlatform on it with these
// options, so settings and data never mix between tests. The directory is declared first and
// therefore removed last, after the platform that uses it. Results arrive through callbacks into
// local variables, and waitUntil runs the event loop until they are there.
QtPlatformOptions optionsIn(const QTemporaryDir& dir) {
  QtPlatformOptions o;
  o.settingsPath = dir.filePath("p.ini");
  o.dataPath = dir.filePath("data");
  o.silent = true;
  o.windowSize = QSize(540, 1170);
  return o;
}

// Looks at direct children only and returns the first match, or null. An item without the property
// reads as an empty string, so it cannot match a title that has text.
QQuickItem* itemWithProperty(QQuickItem* root, const char* name, const QString& value) {
  for (QQuickItem* child : root->childItems()) {
    if (child->property(name).toString() == value) return child;
  }
  return nullptr;
}

// Polls done() while running the event loop for up to ms. done() may run many times and is asked
// once more at the end, so a caller can give it side effects, as the broker test does by
// publishing in it.
template <typename F>
bool waitUntil(F&& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents leaves deleteLater requests pending when no event loop is running above it.
    // Without this line, items released that way would stay alive and waits for their removal
    // would time out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return done();
}

TEST(HouseAds, TheBannerAndTheInterstitialComeFromTheInventoryInTheInterfaceLanguage) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  p.preferences().setString("language", "ru");
  Ads& ads = *p.services().ads;
  ads.initialize("verdano-house");
  auto banner = ads.createBanner("menu-banner");
  banner->load();
  QQuickItem* shown = itemWithProperty(p.window().contentItem(), "title", "Играйте и на украинском, и на английском");
  ASSERT_NE(shown, nullptr) << "the first banner of the inventory, in Russian";
  EXPECT_TRUE(shown->isVisible());
  banner->hide();
  EXPECT_FALSE(shown->isVisible());
  EXPECT_FALSE(banner->visible());
  banner->show();
  EXPECT_TRUE(shown->isVisible());
  // Turns null when the item is deleted, whereas the plain pointer would be left dangling.
  QPointer<QQuickItem> gone(shown);
  banner.reset();
  EXPECT_TRUE(waitUntil([&] { return gone.isNull(); }, 2000)) << "a destroyed banner leaves the window";
}

TEST(HouseAds, TheInterstitialClosesOnlyAfterItsDelayAndHoldsTheSceneInputMeanwhile) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  const QString inventory = dir.filePath("ads.json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before HouseAds is given its path. The short delay of 0.4 s keeps the test quick.
  std::ofstream(inventory.toStdString()) << R"({"closeDelaySeconds": 0.4, "banners": [], "interstitials": [{"id": "invite",
            "title": {"en": "Better with a friend"}, "text": {"en": "Send him the code."}}]})";
  HouseAds ads(p.engine(), p.window(), p.preferences(), p.log(), inventory);
  auto banner = ads.createBanner("b");
  banner->load();
  EXPECT_FALSE(banner->visible()) << "an inventory without banners shows none";
  auto interstitial = ads.createInterstitial("i");
  EXPECT_FALSE(interstitial->isLoaded());
  interstitial->load();
  ASSERT_TRUE(interstitial->isLoaded());
  interstitial->show();
  interstitial.reset();  // the connection drops it at once; the page stays
  QQuickItem* page = itemWithProperty(p.window().contentItem(), "title", "Better with a friend");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ads.coversScene());
  auto* close = page->findChild<QQuickItem*>("houseAdClose");
  ASSERT_NE(close, nullptr);
  // No events have been processed since show(), so the button is still seen in its first state.
  EXPECT_FALSE(close->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return close->isEnabled(); }, 3000));
  // Emits the button's signal directly, without a mouse event. A signal sent this way ignores
  // whether the button is enabled, which is why the wait above comes first.
  QMetaObject::invokeMethod(close, "clicked");
  EXPECT_TRUE(waitUntil([&] { return !ads.coversScene(); }, 2000));
}

TEST(MqttPush, NoticesFromTheBrokerAreShownOnceEachWhileTheAppIsNotInFront) {
  QTemporaryDir dir;
  auto options = optionsIn(dir);
  options.showWindow = false;  // the app is in the background
  QtPlatform p(options);
  // Picked in advance because the broker and the client both have to be told the same port.
  const int port = push_test::freeLoopbackPort();
  push_test::Broker broker(dir.path().toStdString(), port);
  ASSERT_TRUE(broker.start());
  MqttPush push(p.preferences(), p.log(), p.window(), MqttPushConfig{QStringLiteral("127.0.0.1:%1").arg(port)});
  std::vector<std::string> shown;
  // Replaced before the launch, so that no notice reaches the real desktop. Returning true reports
  // the notice as shown.
  push.notify = [&](const QString& title, const QString& body) {
    shown.push_back((title + ": " + body).toStdString());
    return true;
  };
  std::string error;
  ASSERT_TRUE(push.launch("verdano", error)) << error;
  const std::string id = push.userId();
  // rfind with position 0 can only match at the start, so this asks whether the identifier begins
  // with the prefix.
  EXPECT_EQ(id.rfind("desk-", 0), 0u) << id;
  EXPECT_EQ(p.preferences().getString("platform.pushId", ""), id) << "kept for the next run";

  server::push::MqttPublisher publisher("127.0.0.1", port, "test-publisher");
  ASSERT_TRUE(publisher.ensureConnected(error)) << error;
  // The body goes into the JSON as it is, without escaping, so it must not contain quotes or
  // backslashes.
  const auto publish = [&](int noticeId, const char* body) {
    const std::string payload = std::string(R"({"id":)") + std::to_string(noticeId) +
                                R"(,"kind":"turn","gameId":4,"title":"Verdano","body":")" + body + "\"}";
    EXPECT_TRUE(publisher.publish("verdano/push/" + id, payload, error)) << error;
  };
  // Until the subscription is up the broker drops what comes; a repeat of an
  // id the app has shown is dropped by the app.
  ASSERT_TRUE(waitUntil(
      [&] {
        // Sent again on every poll until the first notice gets through. Several copies of id 1 may
        // therefore arrive, and just one may be shown.
        publish(1, "Ann has moved. Your turn!");
        return !shown.empty();
      },
      5000));
  publish(1, "Ann has moved. Your turn!");
  publish(2, "Ann sent you a chat message.");
  ASSERT_TRUE(waitUntil([&] { return shown.size() >= 2; }, 3000));
  // A condition that is never true makes this a plain 300 ms of event handling, time for an
  // unwanted repeat to turn up before the list is compared.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Verdano: Ann has moved. Your turn!", "Verdano: Ann sent you a chat message."}));
}

// With a session bus and a notification daemon (dunst under Xvfb, see
// docs/screenshots/README.md) the notice is a desktop notification, and with
// VERDANO_SCREENSHOT_DIR set the screen is photographed; without a daemon the
// request is logged and the test says so.
TEST(MqttPush, ATurnNoticeBecomesADesktopNotification) {
  QTemporaryDir dir;
  auto options = optionsIn(dir);
  options.showWindow = false;
  QtPlatform p(options);
  // launch() is not called in this test, so the broker address is not put to use; only the
  // built-in notify is tried.
  MqttPush push(p.preferences(), p.log(), p.window(), MqttPushConfig{QStringLiteral("127.0.0.1:1")});
  if (!push.notify(QStringLiteral("Verdano"), QStringLiteral("Ann has moved. Your turn!"))) {
    GTEST_SKIP() << "no notification daemon: the notification request was logged";
  }
  const QString out = qEnvironmentVariable("VERDANO_SCREENSHOT_DIR");
  if (out.isEmpty()) return;
  // Leaves the daemon time to draw the notification before the screen is captured.
  waitUntil([] { return false; }, 1500);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // Window id 0 stands for the whole screen; the notification belongs to another process and is
  // not part of the app's window.
  EXPECT_TRUE(screen->grabWindow(0).save(QDir(out).filePath(QStringLiteral("desktop-turn-notification.png"))));
}

TEST(MqttPush, WithoutABrokerTheLaunchFailsAndTheIdentifierStaysEmpty) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  MqttPush push(p.preferences(), p.log(), p.window(), MqttPushConfig{});
  std::string error;
  EXPECT_FALSE(push.launch("verdano", error));
  EXPECT_NE(error.find("no push broker"), std::string::npos);
  EXPECT_EQ(push.userId(), "");
}

TEST(LocalIdpSignIn, TheDesktopSignsInThroughTheLocalIdentityProviderAndOut) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  LocalIdpSignIn signIn(p.preferences(), p.log(),
                        LocalIdpConfig{QStringLiteral(VERDANO_IDP_PROGRAM), dir.filePath("idp"),
                                       QStringLiteral("Ann Lee"), QStringLiteral("http://127.0.0.1/ann.png")});
  EXPECT_FALSE(signIn.accessToken());
  // Empty until the callback has run, which keeps "no answer yet" apart from "answered with a
  // failure".
  std::optional<SignInResult> result;
  signIn.logIn([&](const SignInResult& r) { result = r; });
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
  ASSERT_TRUE(result->ok) << result->error;
  const auto token = signIn.accessToken();
  ASSERT_TRUE(token);
  // A signed token has three parts, header, payload and signature, joined by two dots.
  EXPECT_EQ(std::count(token->begin(), token->end(), '.'), 2) << "a JWT";
  EXPECT_EQ(signIn.userId().rfind("local-", 0), 0u);
  // Both path forms: the settings dialog asks with the leading slash.
  for (const std::string slash : {"", "/"}) {
    std::string me, picture;
    // The answer is checked right after the call, with no wait, so request has to call back before
    // it returns. On a failure the text stays empty and the searches below fail.
    signIn.request(slash + "me?fields=id,first_name,locale,name", [&](bool ok, const std::string& body) {
      if (ok) me = body;
    });
    signIn.request(slash + "me/picture?type=square&height=128&width=128&redirect=false",
                   [&](bool ok, const std::string& body) {
                     if (ok) picture = body;
                   });
    EXPECT_NE(me.find("\"name\":\"Ann Lee\""), std::string::npos) << slash << me;
    EXPECT_NE(me.find("\"first_name\":\"Ann\""), std::string::npos) << slash << me;
    EXPECT_NE(picture.find("http://127.0.0.1/ann.png"), std::string::npos) << slash << picture;
  }
  signIn.logOut();
  EXPECT_FALSE(signIn.accessToken());
  EXPECT_EQ(signIn.userId(), "");
}

TEST(QtDownloads, APictureComesAsPngAndAnythingElseFailsWithAReason) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  // Unequal sides, so swapped width and height would show up in the size check.
  QImage face(40, 30, QImage::Format_ARGB32);
  face.fill(Qt::red);
  const QString jpeg = dir.filePath(QStringLiteral("face.jpg"));
  ASSERT_TRUE(face.save(jpeg, "JPG"));
  const QString text = dir.filePath(QStringLiteral("note.txt"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  QtDownloads downloads;
  struct Case {
    std::string url;
    bool ok;
    std::string error;
  };
  // The missing file has no expected wording: an empty string is found in any text, so for that
  // case the check that the error is not empty does the work.
  const Case cases[] = {
      {QUrl::fromLocalFile(jpeg).toString().toStdString(), true, ""},
      {QUrl::fromLocalFile(text).toString().toStdString(), false, "not a picture"},
      {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))).toString().toStdString(), false, ""},
      {"javascript:alert(1)", false, "not a picture address"},
  };
  for (const auto& c : cases) {
    std::optional<PictureDownload> got;
    downloads.fetchPicture(c.url, [&](const PictureDownload& d) { got = d; });
    // Covers both an answer given during the call and one that comes later from the event loop.
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 5000)) << c.url;
    EXPECT_EQ(got->ok, c.ok) << c.url << " " << got->error;
    if (c.ok) {
      // Data that cannot be decoded gives a null image of size 0 by 0, which fails the comparison
      // instead of crashing.
      const QImage back = QImage::fromData(got->png.data(), static_cast<int>(got->png.size()), "PNG");
      EXPECT_EQ(back.size(), QSize(40, 30)) << "handed over as PNG";
    } else {
      EXPECT_FALSE(got->error.empty());
      EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
    }
  }
}

TEST(LocalIdpSignIn, WithoutTheProviderSetUpTheSignInFailsWithAReason) {
  QTemporaryDir dir;
  QtPlatform p(optionsIn(dir));
  LocalIdpSignIn signIn(p.preferences(), p.log(), LocalIdpConfig{});
  std::optional<SignInResult> result;
  signIn.logIn([&](const SignInResult& r) { result = r; });
  // Checked without waiting: with an empty configuration the failure must be reported before logIn
  // returns.
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_NE(result->error.find("not set up"), std::string::npos);
}

}  // namespace
}  // namespace platform::qt
