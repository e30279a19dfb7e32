#pragma once
// The whole Qt platform of the app, wired: window, loop, scenes, input and
// services. Construct it after the QGuiApplication, register the scenes'
// setups, load "intro", start the loop, run the event loop.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <memory>

#include "platform/ads.h"
#include "platform/disk_files.h"
#include "platform/downloads.h"
#include "platform/input_state.h"
#include "platform/jobs.h"
#include "platform/push.h"
#include "platform/qt/qt_appearance.h"
#include "platform/qt/qt_loop.h"
#include "platform/qt/qt_scenes.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/socket_io_client.h"
#include "platform/services.h"
#include "platform/sign_in.h"

namespace platform::qt {

struct QtPlatformOptions {
  QSize windowSize{450, 800};
  QString settingsPath;  // INI file of the preferences
  QString dataPath;      // persistent data directory
  QString resourceRoot = QStringLiteral(":/assets");
  bool silent = false;  // no sound device: play nothing
  QString sceneUrlPattern = QStringLiteral("qrc:/Verdano/Scenes/{name}.qml");
  QString templateUrlPattern = QStringLiteral("qrc:/Verdano/Scenes/templates/{name}.qml");
  QString version = QStringLiteral("0.0.0");
  // Pixels of the window the system keeps for itself (a phone's notch and
  // gesture bar), for trying layouts on a desktop: --safe-top=N --safe-bottom=N.
  int safeTop = 0;
  int safeBottom = 0;
  // --font-scale=X (VERDANO_FONT_SCALE): the system's text size pretended,
  // 0.8 to 2 (screenshots and tests); 0: the system's own.
  double fontScale = 0;
  bool showWindow = true;
  // Push: --push-broker=host:port (VERDANO_PUSH_BROKER); empty: no push.
  QString pushBroker;
  // --no-ads (VERDANO_NO_ADS=1): no house ads (drivers and scene tests that tap the screen).
  bool noAds = false;
  // Sign-in with the local identity provider: --idp=PROGRAM --idp-dir=DIR
  // --sign-in-name=NAME --sign-in-picture=URL (VERDANO_IDP, VERDANO_IDP_DIR,
  // VERDANO_SIGN_IN_NAME, VERDANO_SIGN_IN_PICTURE); no program: no sign-in.
  QString idpProgram, idpDir, signInName, signInPicture;

  // --window=WxH --settings=FILE --data-dir=DIR --resources=DIR --silent,
  // --safe-top=N --safe-bottom=N,
  // or VERDANO_WINDOW, VERDANO_SETTINGS, VERDANO_DATA_DIR, VERDANO_RESOURCES,
  // VERDANO_SILENT=1; the command line wins. Unset paths go under the
  // system's application data location.
  static QtPlatformOptions fromArguments(const QStringList& arguments);
};

class QtPlatform {
 public:
  explicit QtPlatform(const QtPlatformOptions& options);
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  Services services();
  QQuickWindow& window() { return *window_; }
  QQmlEngine& engine() { return *engine_; }
  const QtPlatformOptions& options() const { return options_; }

  QtLoop& loop() { return *loop_; }
  QtScenes& scenes() { return *scenes_; }
  InputState& input() { return *input_; }
  QtPreferences& preferences() { return *preferences_; }
  QtResources& resources() { return *resources_; }
  QtDevice& device() { return *device_; }
  DiskFiles& files() { return *files_; }
  Audio& audio() { return *audio_; }
  QtLog& log() { return *log_; }
  QtAppearance& appearance() { return *appearance_; }

 private:
  class InputFilter;
  class FontChangeWatcher;

  QtPlatformOptions options_;
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickWindow> window_;
  std::unique_ptr<QtLoop> loop_;
  std::unique_ptr<QtScenes> scenes_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<InputFilter> filter_;
  std::unique_ptr<FontChangeWatcher> fontWatcher_;
  std::unique_ptr<QtPreferences> preferences_;
  std::unique_ptr<QtResources> resources_;
  std::unique_ptr<QtDevice> device_;
  std::unique_ptr<DiskFiles> files_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<QtLog> log_;
  std::unique_ptr<Ads> ads_;
  std::unique_ptr<Push> push_;
  std::unique_ptr<SignIn> signIn_;
  std::unique_ptr<Downloads> downloads_;
  std::unique_ptr<QtAppearance> appearance_;
  std::unique_ptr<Jobs> jobs_;
  QtSocketFactory sockets_;
};

}  // namespace platform::qt
