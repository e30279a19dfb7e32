/*
 * Implements the app's stored settings, resource lookup, device facts, sound effects and log on
 * top of Qt. Settings are stored as tagged strings, so a value read as another type yields the
 * caller's fallback. Text, pictures and sounds are found by one search through suffixes, and
 * playback gets its URLs from that search. The device turns Qt's application states into pause and
 * focus calls, so the QGuiApplication must exist before the device is built.
 */
#include "platform/qt/qt_services.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkInformation>
#include <QScreen>
#include <QSoundEffect>
#include <QSysInfo>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "platform/qt/system_font_scale.h"

namespace platform::qt {

namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

// --- preferences ---------------------------------------------------------

QtPreferences::QtPreferences(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {}

QString QtPreferences::raw(std::string_view key) const { return settings_.value(qs(key)).toString(); }

// A key that was never set reads as an empty string without a prefix. Both the prefix and the
// whole of the rest must fit: "i:42" gives 42, while "f:1.5", "i:4x" and a missing key give the
// fallback.
int QtPreferences::getInt(std::string_view key, int fallback) const {
  const QString v = raw(key);
  if (!v.startsWith(QLatin1String("i:"))) return fallback;
  bool ok = false;
  const int n = v.mid(2).toInt(&ok);
  return ok ? n : fallback;
}

float QtPreferences::getFloat(std::string_view key, float fallback) const {
  const QString v = raw(key);
  if (!v.startsWith(QLatin1String("f:"))) return fallback;
  bool ok = false;
  const float n = v.mid(2).toFloat(&ok);
  return ok ? n : fallback;
}

std::string QtPreferences::getString(std::string_view key, std::string_view fallback) const {
  const QString v = raw(key);
  if (!v.startsWith(QLatin1String("s:"))) return std::string(fallback);
  return v.mid(2).toStdString();
}

void QtPreferences::setInt(std::string_view key, int value) {
  settings_.setValue(qs(key), QStringLiteral("i:") + QString::number(value));
}

void QtPreferences::setFloat(std::string_view key, float value) {
  // Nine significant digits are enough to read back the same float.
  settings_.setValue(qs(key), QStringLiteral("f:") + QString::number(static_cast<double>(value), 'g', 9));
}

void QtPreferences::setString(std::string_view key, std::string_view value) {
  settings_.setValue(qs(key), QStringLiteral("s:") + qs(value));
}

bool QtPreferences::hasKey(std::string_view key) const { return settings_.contains(qs(key)); }
void QtPreferences::deleteKey(std::string_view key) { settings_.remove(qs(key)); }
void QtPreferences::deleteAll() { settings_.clear(); }

bool QtPreferences::save() {
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

// --- resources -----------------------------------------------------------

QString QtResources::find(std::string_view name, const std::vector<const char*>& suffixes) const {
  if (!isSafeResourceName(name)) return {};
  // The order of the suffixes is the order of preference: with both a.png and a.svg present,
  // hasPicture and pictureUrl settle on a.png.
  for (const char* suffix : suffixes) {
    const QString path = root_ + QLatin1Char('/') + qs(name) + QLatin1String(suffix);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

std::optional<std::string> QtResources::loadText(std::string_view path) const {
  // The empty suffix comes first, so a path with its extension is tried as written before ".txt"
  // is added. An empty file gives an empty string, not nullopt.
  const QString file = find(path, {"", ".txt"});
  if (file.isEmpty()) return std::nullopt;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool QtResources::hasPicture(std::string_view name) const { return !find(name, {".png", ".svg", ".jpg"}).isEmpty(); }

static QUrl urlOf(const QString& file) {
  if (file.isEmpty()) return {};
  if (file.startsWith(QLatin1Char(':'))) return QUrl(QStringLiteral("qrc") + file);
  return QUrl::fromLocalFile(file);
}

QUrl QtResources::pictureUrl(const QString& name) const {
  return urlOf(find(name.toStdString(), {".png", ".svg", ".jpg"}));
}

QUrl QtResources::soundUrl(const QString& clip) const {
  return urlOf(find(("sounds/" + clip).toStdString(), {".wav"}));
}

// --- device --------------------------------------------------------------

QtDevice::QtDevice(Preferences& preferences, QString dataPath, QString version)
    : preferences_(preferences), dataPath_(std::move(dataPath)), version_(std::move(version)) {
  QDir().mkpath(dataPath_);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    stateConnection_ = QObject::connect(app, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState s) {
      const auto send = [](const std::shared_ptr<Handlers>& list, bool value) {
        // Handlers may subscribe or unsubscribe while they run; the copy keeps the loop valid. One
        // removed during the round is still called in that round.
        const auto copy = *list;
        for (const auto& [id, h] : copy) h(value);
      };
      // Pause is sent only on crossing between away and present, focus on every state change.
      // Active, Inactive, Suspended, Active gives focus false, then pause true and focus false,
      // then pause false and focus true.
      const bool wasAway = lastState_ == Qt::ApplicationSuspended || lastState_ == Qt::ApplicationHidden;
      const bool away = s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden;
      lastState_ = s;
      if (away && !wasAway) send(pause_, true);
      if (!away && wasAway) send(pause_, false);
      send(focus_, s == Qt::ApplicationActive);
    });
  }
}

// The connected lambda holds this and has no context object, so Qt would go on calling it after
// the device is gone.
QtDevice::~QtDevice() { QObject::disconnect(stateConnection_); }

std::string QtDevice::model() const { return QSysInfo::prettyProductName().toStdString(); }
std::string QtDevice::uniqueIdentifier() const { return persistentDeviceIdentifier(preferences_); }
std::string QtDevice::name() const { return QSysInfo::machineHostName().toStdString(); }

std::string QtDevice::systemLanguage() const {
  const QString env = qEnvironmentVariable("VERDANO_SYSTEM_LANGUAGE");
  if (!env.isEmpty()) return env.toStdString();
  return QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part1).toStdString();
}

Reachability QtDevice::reachability() const {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
  // Qt's only backend here asks NetworkManager over the system D-Bus: a bus
  // connection, its thread and 3.5 MB resident, for what a refused or
  // unroutable connection attempt tells as soon. Unknown: the socket decides.
  return Reachability::ViaLocalAreaNetwork;
#else
  // Try the system's backend once; without one the answer is unknown.
  static const bool loaded = QNetworkInformation::instance() ||
                             QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  (void)loaded;
  const auto* info = QNetworkInformation::instance();
  if (!info) return Reachability::ViaLocalAreaNetwork;  // unknown: let the connection decide
  // Only a plain Disconnected counts as offline; local, site and unknown results still let a
  // connection be tried.
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected: return Reachability::NotReachable;
    default: return Reachability::ViaLocalAreaNetwork;
  }
#endif
}

std::string QtDevice::appIdentifier() const {
  const QString id = QCoreApplication::organizationDomain() + QLatin1Char('.') + QCoreApplication::applicationName();
  return id.toStdString();
}

Vec2 QtDevice::screenSize() const {
  // The window is held by a plain pointer, so it must live as long as the device may be asked.
  // Until one is set, the answer is 1080 by 1920.
  if (window_) return Vec2{static_cast<float>(window_->width()), static_cast<float>(window_->height())};
  return Vec2{1080, 1920};
}

Rect QtDevice::safeArea() const {
  // Qt 6.4 has no public safe-area query; the insets come from the options.
  const Vec2 s = screenSize();
  // The rectangle's y runs up from the bottom edge, so it starts at the bottom inset: a 1080 by
  // 1920 window with insets 60 top and 40 bottom gives y 40 and height 1820. Insets larger than
  // the window give height 0.
  const float bottom = static_cast<float>(safeBottom_);
  const float height = std::max(0.0f, s.y - bottom - static_cast<float>(safeTop_));
  return Rect{0, bottom, s.x, height};
}

float QtDevice::fontScale() const {
  return static_cast<float>(forcedFontScale_ > 0 ? forcedFontScale_ : systemFontScale());
}

void QtDevice::openUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }
void QtDevice::quit() { QCoreApplication::quit(); }

Subscription QtDevice::add(const std::shared_ptr<Handlers>& list, std::function<void(bool)> handler) {
  // Both lists draw ids from one counter, so an id names one handler. The removal holds the list
  // weakly and does nothing once the device is destroyed.
  const int id = nextId_++;
  list->emplace_back(id, std::move(handler));
  std::weak_ptr<Handlers> weak = list;
  return Subscription([weak, id] {
    if (auto l = weak.lock()) std::erase_if(*l, [id](const auto& e) { return e.first == id; });
  });
}

Subscription QtDevice::onPause(std::function<void(bool)> handler) { return add(pause_, std::move(handler)); }
Subscription QtDevice::onFocus(std::function<void(bool)> handler) { return add(focus_, std::move(handler)); }

// --- audio ---------------------------------------------------------------

QtAudio::~QtAudio() {
  // The effects are created without a parent, so nothing else deletes them.
  for (auto& list : effects_)
    for (QSoundEffect* e : list) delete e;
}

void QtAudio::playOnce(const std::string& clip) {
  const QString name = QString::fromStdString(clip);
  auto& list = effects_[name];
  QSoundEffect* free = nullptr;
  // Looks for an idle effect to reuse before a new one is made. With four of the clip still
  // playing, a fifth request is dropped.
  for (QSoundEffect* e : list)
    if (!e->isPlaying()) free = e;
  if (!free) {
    if (list.size() >= 4) return;  // enough of this one at once
    const QUrl url = resources_.soundUrl(name);
    if (url.isEmpty()) return;
    free = new QSoundEffect();
    free->setSource(url);
    list.push_back(free);
  }
  free->setVolume(volume_);
  free->play();
}

void QtAudio::setMasterVolume(float volume) {
  // Clamped to 0 through 1: 2.5 becomes 1. Effects already playing change at once, since their
  // volume is set too.
  volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  for (auto& list : effects_)
    for (QSoundEffect* e : list) e->setVolume(volume_);
}

// --- log -----------------------------------------------------------------

void QtLog::line(std::string_view text) {
  if (!enabled_) return;
  // A string_view need not end in a null byte, so the length is passed along.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform::qt
