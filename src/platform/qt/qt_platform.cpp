#include "platform/qt/qt_platform.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QAudioDevice>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTouchEvent>

#include "platform/qt/house_ads.h"
#include "platform/qt/local_idp_sign_in.h"
#include "platform/qt/mqtt_push.h"
#include "platform/qt/qt_downloads.h"
#include "platform/qt/qt_jobs.h"
#include "platform/qt/scene_item.h"
#include "platform/qt/system_font.h"

// The typed scene components are a static QML module: every executable that
// links this library gets it through this one import.
Q_IMPORT_QML_PLUGIN(Verdano_PlatformPlugin)

namespace platform::qt {

namespace {

QString option(const QStringList& args, const QString& name, const char* env) {
  const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
  for (const QString& a : args)
    if (a.startsWith(prefix)) return a.mid(prefix.size());
  return qEnvironmentVariable(env);
}

}  // namespace

QtPlatformOptions QtPlatformOptions::fromArguments(const QStringList& args) {
  QtPlatformOptions o;
  const QString size = option(args, QStringLiteral("window"), "VERDANO_WINDOW");
  if (const auto parts = size.split(QLatin1Char('x')); parts.size() == 2) {
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (okW && okH && w >= 90 && h >= 160 && w <= 8192 && h <= 8192) o.windowSize = QSize(w, h);
  }
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  o.settingsPath = option(args, QStringLiteral("settings"), "VERDANO_SETTINGS");
  if (o.settingsPath.isEmpty()) o.settingsPath = base + QStringLiteral("/preferences.ini");
  o.dataPath = option(args, QStringLiteral("data-dir"), "VERDANO_DATA_DIR");
  if (o.dataPath.isEmpty()) o.dataPath = base + QStringLiteral("/data");
  const QString resources = option(args, QStringLiteral("resources"), "VERDANO_RESOURCES");
  if (!resources.isEmpty()) o.resourceRoot = resources;
  const auto inset = [&](const char* name, const char* env) {
    bool ok = false;
    const int v = option(args, QString::fromLatin1(name), env).toInt(&ok);
    return ok && v >= 0 && v <= 400 ? v : 0;
  };
  o.safeTop = inset("safe-top", "VERDANO_SAFE_TOP");
  o.safeBottom = inset("safe-bottom", "VERDANO_SAFE_BOTTOM");
  {
    bool ok = false;
    const double scale = option(args, QStringLiteral("font-scale"), "VERDANO_FONT_SCALE").toDouble(&ok);
    if (ok && scale >= 0.8 && scale <= 2) o.fontScale = scale;
  }
  o.silent = args.contains(QStringLiteral("--silent")) || qEnvironmentVariable("VERDANO_SILENT") == QLatin1String("1");
  o.pushBroker = option(args, QStringLiteral("push-broker"), "VERDANO_PUSH_BROKER");
  o.noAds = args.contains(QStringLiteral("--no-ads")) || qEnvironmentVariable("VERDANO_NO_ADS") == QLatin1String("1");
  o.idpProgram = option(args, QStringLiteral("idp"), "VERDANO_IDP");
  o.idpDir = option(args, QStringLiteral("idp-dir"), "VERDANO_IDP_DIR");
  o.signInName = option(args, QStringLiteral("sign-in-name"), "VERDANO_SIGN_IN_NAME");
  o.signInPicture = option(args, QStringLiteral("sign-in-picture"), "VERDANO_SIGN_IN_PICTURE");
  return o;
}

// Tells of the application font the desktop changes (QGuiApplication's
// fontChanged signal is deprecated in favour of this event).
class QtPlatform::FontChangeWatcher final : public QObject {
 public:
  FontChangeWatcher(QObject& app, std::function<void()> changed) : app_(app), changed_(std::move(changed)) {
    app_.installEventFilter(this);
  }
  ~FontChangeWatcher() override { app_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &app_ && event->type() == QEvent::ApplicationFontChange) changed_();
    return false;
  }

 private:
  QObject& app_;
  std::function<void()> changed_;
};

// Feeds window events to the input state (y up), and lets them go on to the items.
class QtPlatform::InputFilter final : public QObject {
 public:
  InputFilter(QQuickWindow& window, InputState& input) : window_(window), input_(input) {
    window_.installEventFilter(this);
  }
  std::function<bool()> coreInputBlocked;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    // An interstitial over the scene takes the pointer for itself.
    if (coreInputBlocked && coreInputBlocked() && event->type() != QEvent::KeyPress) return false;
    const auto up = [this](QPointF p) {
      return Vec2{static_cast<float>(p.x()), static_cast<float>(window_.height() - p.y())};
    };
    // Mouse events made from touches are already fed as touches.
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event); mouse && mouse->source() != Qt::MouseEventNotSynthesized)
      return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) input_.pointerPressed(up(e->position()));
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) input_.pointerReleased(up(e->position()));
        break;
      }
      case QEvent::MouseMove: input_.pointerMoved(up(static_cast<QMouseEvent*>(event)->position())); break;
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
        for (const QEventPoint& p : static_cast<QTouchEvent*>(event)->points()) {
          TouchPhase phase = TouchPhase::Stationary;
          switch (p.state()) {
            case QEventPoint::Pressed: phase = TouchPhase::Began; break;
            case QEventPoint::Updated: phase = TouchPhase::Moved; break;
            case QEventPoint::Released: phase = TouchPhase::Ended; break;
            default: break;
          }
          if (event->type() == QEvent::TouchCancel) phase = TouchPhase::Canceled;
          input_.touchChanged(p.id(), up(p.position()), phase);
        }
        break;
      case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (!e->isAutoRepeat() && (e->key() == Qt::Key_Back || e->key() == Qt::Key_Escape)) input_.backKeyPressed();
        // The core answers the back key; left unaccepted, a phone would close the app.
        if (e->key() == Qt::Key_Back) return true;
        break;
      }
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back) return true;
        break;
      default: break;
    }
    return false;
  }

 private:
  QQuickWindow& window_;
  InputState& input_;
};

QtPlatform::QtPlatform(const QtPlatformOptions& options) : options_(options) {
  // One style, set before the first engine (the default differs per system).
  static const bool styled = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return true;
  }();
  (void)styled;
  // Everything runs on the main thread, and the loop steps the animations
  // (QtLoop): Qt's threaded render loop would step them by its own driver at
  // the display's rate. Set before the first window; QSG_RENDER_LOOP wins.
  if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "basic");
  engine_ = std::make_unique<QQmlEngine>();
  engine_->addImportPath(QStringLiteral("qrc:/"));
  window_ = std::make_unique<QQuickWindow>();
  window_->resize(options_.windowSize);
  window_->setTitle(QStringLiteral("VERDANO"));
  loop_ = std::make_unique<QtLoop>();
  scenes_ = std::make_unique<QtScenes>(*loop_, *engine_, *window_, options_.sceneUrlPattern, options_.templateUrlPattern);
  input_ = std::make_unique<InputState>(*loop_, *scenes_);
  filter_ = std::make_unique<InputFilter>(*window_, *input_);
  preferences_ = std::make_unique<QtPreferences>(options_.settingsPath);
  resources_ = std::make_unique<QtResources>(options_.resourceRoot);
  device_ = std::make_unique<QtDevice>(*preferences_, options_.dataPath, options_.version);
  device_->setWindow(window_.get());
  device_->setSafeInsets(options_.safeTop, options_.safeBottom);
  device_->setFontScale(options_.fontScale);
  // Before the first scene: its texts take the scale as they load; a font
  // the desktop changes later rescales them.
  SystemFont::setScale(device_->fontScale());
  if (auto* app = QCoreApplication::instance()) {
    fontWatcher_ = std::make_unique<FontChangeWatcher>(*app, [this] { SystemFont::setScale(device_->fontScale()); });
  }
  files_ = std::make_unique<DiskFiles>(options_.dataPath.toStdString());
  // Without a sound device QSoundEffect only logs warnings: stay silent.
  if (options_.silent || QMediaDevices::audioOutputs().isEmpty()) audio_ = std::make_unique<SilentAudio>();
  else audio_ = std::make_unique<QtAudio>(*resources_);
  log_ = std::make_unique<QtLog>();
  if (options_.noAds) {
    ads_ = std::make_unique<NoAds>();
  } else {
    auto houseAds = std::make_unique<HouseAds>(*engine_, *window_, *preferences_, *log_);
    filter_->coreInputBlocked = [ads = houseAds.get()] { return ads->coversScene(); };
    houseAds->onBannerHeight = [scenes = scenes_.get()](double px) { scenes->setBottomInset(px); };
    ads_ = std::move(houseAds);
  }
  push_ = std::make_unique<MqttPush>(*preferences_, *log_, *window_, MqttPushConfig{options_.pushBroker});
  if (options_.idpProgram.isEmpty()) {
    signIn_ = std::make_unique<NoSignIn>();
  } else {
    signIn_ = std::make_unique<LocalIdpSignIn>(
        *preferences_, *log_,
        LocalIdpConfig{options_.idpProgram, options_.idpDir, options_.signInName, options_.signInPicture});
  }
  downloads_ = std::make_unique<QtDownloads>();
  appearance_ = std::make_unique<QtAppearance>(*log_);
  jobs_ = std::make_unique<QtJobs>();
  // A picture that came as data (a downloaded profile picture) is its own address.
  SceneItem::setPictureResolver([res = resources_.get()](const QString& name) {
    return name.startsWith(QLatin1String("data:image/")) ? QUrl(name) : res->pictureUrl(name);
  });
  if (options_.showWindow) window_->show();
}

QtPlatform::~QtPlatform() {
  loop_->stop();
  fontWatcher_.reset();
  jobs_.reset();  // a search still running is waited for; its result is dropped
  push_.reset();  // its thread ends before the window goes
  SceneItem::setPictureResolver({});
  filter_.reset();
  input_.reset();
  // A banner the controllers still hold goes with them: no scenes to tell then.
  if (auto* house = dynamic_cast<HouseAds*>(ads_.get())) house->onBannerHeight = nullptr;
  scenes_.reset();  // the scene's controllers and items go before the window
  audio_.reset();
  // The scheme is the process's: the next platform (a test's) starts light.
  appearance_->setScheme(ColourScheme::Light);
  window_.reset();
  engine_.reset();
}

Services QtPlatform::services() {
  Services s;
  s.loop = loop_.get();
  s.scenes = scenes_.get();
  s.input = input_.get();
  s.preferences = preferences_.get();
  s.resources = resources_.get();
  s.device = device_.get();
  s.files = files_.get();
  s.audio = audio_.get();
  s.log = log_.get();
  s.sockets = &sockets_;
  s.ads = ads_.get();
  s.push = push_.get();
  s.signIn = signIn_.get();
  s.downloads = downloads_.get();
  s.appearance = appearance_.get();
  s.jobs = jobs_.get();
  return s;
}

}  // namespace platform::qt
