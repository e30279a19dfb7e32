// One device of the two-device friend game: the real app window with its own
// settings, data folder and app settings (server, credential, CA file),
// played by a script on the real screens with mouse and key events.
//   two_devices_driver --role=host|guest --nickname=NAME --device-dir=DIR
//     --config=app-settings.json --shared=DIR [--shots=DIR] [--window=WxH]
//     [--words=FILE]
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <map>

#include "app_main.h"
#include "board_play.h"
#include "device_hand.h"
#include "handshake.h"
#include "platform/qt/qt_services.h"
#include "scripts.h"

namespace {

std::map<QString, QString> options(const QStringList& arguments) {
  std::map<QString, QString> out;
  for (const auto& a : arguments) {
    if (!a.startsWith(QStringLiteral("--"))) continue;
    const auto eq = a.indexOf(QLatin1Char('='));
    if (eq > 0) out[a.mid(2, eq - 2)] = a.mid(eq + 1);
  }
  return out;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication qtApp(argc, argv);
  auto opt = options(qtApp.arguments());
  const QString role = opt[QStringLiteral("role")];
  for (const char* required : {"role", "nickname", "device-dir", "config", "shared"}) {
    if (opt[QString::fromLatin1(required)].isEmpty() ||
        (role != QStringLiteral("host") && role != QStringLiteral("guest"))) {
      std::fprintf(stderr,
                   "usage: two_devices_driver --role=host|guest --nickname=NAME --device-dir=DIR "
                   "--config=FILE --shared=DIR [--shots=DIR] [--window=WxH] [--words=FILE]\n");
      return 2;
    }
  }
  const QString device = role == QStringLiteral("host") ? QStringLiteral("a") : QStringLiteral("b");
  two_devices::Handshake shake(opt[QStringLiteral("shared")], device,
                               device == QStringLiteral("a") ? QStringLiteral("b") : QStringLiteral("a"));

  const QString words = opt.count(QStringLiteral("words")) ? opt[QStringLiteral("words")]
                                                           : QStringLiteral(VERDANO_SOURCE_DIR "/assets/WordLists/en");
  const QByteArray list = readAll(words);
  if (list.isEmpty()) {
    shake.markFailed("no word list at " + words.toStdString());
    std::fprintf(stderr, "no word list at %s\n", qPrintable(words));
    return 1;
  }
  const auto finder = test_support::MoveFinder::fromListText("en", std::string_view(list.constData(), list.size()));

  // A device of an English-speaking player who keeps the whole board in view.
  const QDir deviceDir(opt[QStringLiteral("device-dir")]);
  QDir().mkpath(deviceDir.path());
  const QString settings = deviceDir.filePath(QStringLiteral("settings.ini"));
  {
    platform::qt::QtPreferences prefs(settings);
    prefs.setString("language", "en");
    prefs.setInt("zoom", 0);
    prefs.save();
  }
  app::prepareLookAndFeel();
  const QString window = opt.count(QStringLiteral("window")) ? opt[QStringLiteral("window")]
                                                             : QStringLiteral("540x1170");
  // No house ads: an interstitial would take the taps the hand makes.
  auto app = app::startApp({QStringLiteral("verdano"), QStringLiteral("--silent"), QStringLiteral("--no-ads"),
                            QStringLiteral("--window=") + window, QStringLiteral("--settings=") + settings,
                            QStringLiteral("--data-dir=") + deviceDir.filePath(QStringLiteral("data")),
                            QStringLiteral("--config=") + opt[QStringLiteral("config")]});

  two_devices::DeviceHand hand(*app, opt[QStringLiteral("shots")], device);
  hand.abortCheck = [&shake] { shake.checkOther(); };
  two_devices::BoardPlay play(hand, finder);
  two_devices::Device player{hand, play, shake, opt[QStringLiteral("nickname")].toStdString()};
  int status = 0;
  try {
    if (role == QStringLiteral("host")) {
      two_devices::playHost(player);
    } else {
      two_devices::playGuest(player);
    }
    hand.note("done");
  } catch (const std::exception& e) {
    hand.note(std::string("FAILED: ") + e.what());
    shake.markFailed(e.what());
    try {
      hand.photograph(QStringLiteral("failure"), false);
    } catch (const std::exception&) {
      // The failure is reported already; a missing picture of it changes nothing.
    }
    status = 1;
  }
  app.reset();
  return status;
}
