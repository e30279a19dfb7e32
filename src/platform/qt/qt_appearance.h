#pragma once
// The system's light or dark setting, and the scheme the scenes draw in.
//
// Qt 6.4 has no QStyleHints::colorScheme (6.5), so each system is asked in its
// own way: on Linux the freedesktop settings portal ("org.freedesktop.appearance"
// "color-scheme", over the session bus, with its SettingChanged signal); where
// there is no portal, the application palette's window lightness. An Android
// build would read Configuration.uiMode & UI_MODE_NIGHT_MASK through
// QJniObject (and hear of a change in onConfigurationChanged), an iOS build
// UITraitCollection.currentTraitCollection.userInterfaceStyle in an
// Objective-C++ file (traitCollectionDidChange); both fit behind this class.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/appearance.h"

class QDBusVariant;

namespace platform {
class Log;
}

namespace platform::qt {

class QtAppearance final : public QObject, public Appearance {
  Q_OBJECT

 public:
  explicit QtAppearance(Log& log);
  ColourScheme systemScheme() const override { return system_; }
  Subscription onSystemSchemeChange(std::function<void(ColourScheme)> handler) override;
  void setScheme(ColourScheme scheme) override;
  ColourScheme scheme() const override;

  // The portal's value of "color-scheme": 1 prefers dark, 2 prefers light,
  // 0 (no preference) and anything else leave it to the fallback.
  static std::optional<ColourScheme> fromPortalValue(unsigned value);

 private slots:
  void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  std::optional<ColourScheme> readPortal() const;
  static ColourScheme fromApplicationPalette();
  void systemChanged(ColourScheme scheme);

  using Handlers = std::vector<std::pair<int, std::function<void(ColourScheme)>>>;
  Log& log_;
  ColourScheme system_ = ColourScheme::Light;
  int nextId_ = 0;
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace platform::qt
