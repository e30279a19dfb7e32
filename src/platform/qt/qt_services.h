#pragma once
// Preferences, resources, device, audio and log of the app.
#include <QGuiApplication>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"

class QSoundEffect;

namespace platform::qt {

// An INI file at a path of our choosing, so two app instances can be given
// separate ones. Values carry their type ("i:", "f:", "s:"), which INI files
// would otherwise lose.
class QtPreferences final : public Preferences {
 public:
  explicit QtPreferences(const QString& iniPath);
  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  bool save() override;
  QString path() const { return settings_.fileName(); }

 private:
  QString raw(std::string_view key) const;
  mutable QSettings settings_;
};

// Resources under a root (":/assets" in the app, a directory in tests).
class QtResources final : public Resources {
 public:
  explicit QtResources(QString root) : root_(std::move(root)) {}
  std::optional<std::string> loadText(std::string_view path) const override;
  bool hasPicture(std::string_view name) const override;
  // A URL an Image can show, empty when there is no such picture.
  QUrl pictureUrl(const QString& name) const;
  QUrl soundUrl(const QString& clip) const;

 private:
  QString find(std::string_view name, const std::vector<const char*>& suffixes) const;
  QString root_;
};

class QtDevice final : public Device {
 public:
  QtDevice(Preferences& preferences, QString dataPath, QString version);
  ~QtDevice() override;
  std::string model() const override;
  std::string uniqueIdentifier() const override;
  std::string name() const override;
  std::string systemLanguage() const override;
  Reachability reachability() const override;
  std::string appVersion() const override { return version_.toStdString(); }
  std::string appIdentifier() const override;
  std::string persistentDataPath() const override { return dataPath_.toStdString(); }
  Vec2 screenSize() const override;
  Rect safeArea() const override;
  // A scale forced by --font-scale, else the system's (system_font_scale.h).
  float fontScale() const override;
  void openUrl(const std::string& url) override;
  void quit() override;
  Subscription onPause(std::function<void(bool)> handler) override;
  Subscription onFocus(std::function<void(bool)> handler) override;

  void setWindow(QWindow* window) { window_ = window; }
  void setFontScale(double forced) { forcedFontScale_ = forced; }
  void setSafeInsets(int top, int bottom) {
    safeTop_ = top;
    safeBottom_ = bottom;
  }

 private:
  using Handlers = std::vector<std::pair<int, std::function<void(bool)>>>;
  Subscription add(const std::shared_ptr<Handlers>& list, std::function<void(bool)> handler);

  Preferences& preferences_;
  QString dataPath_;
  QString version_;
  QWindow* window_ = nullptr;
  int safeTop_ = 0;
  int safeBottom_ = 0;
  double forcedFontScale_ = 0;  // 0: the system's
  int nextId_ = 0;
  std::shared_ptr<Handlers> pause_ = std::make_shared<Handlers>();
  std::shared_ptr<Handlers> focus_ = std::make_shared<Handlers>();
  QMetaObject::Connection stateConnection_;
  Qt::ApplicationState lastState_ = Qt::ApplicationActive;
};

// One QSoundEffect per clip per overlapping play, so effects never cut each other.
class QtAudio final : public Audio {
 public:
  explicit QtAudio(const QtResources& resources) : resources_(resources) {}
  ~QtAudio() override;
  void playOnce(const std::string& clip) override;
  void setMasterVolume(float volume) override;
  float masterVolume() const override { return volume_; }

 private:
  const QtResources& resources_;
  QHash<QString, std::vector<QSoundEffect*>> effects_;
  float volume_ = 1;
};

class QtLog final : public Log {
 public:
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool enabled() const override { return enabled_; }
  void line(std::string_view text) override;

 private:
  bool enabled_ = true;
};

}  // namespace platform::qt
