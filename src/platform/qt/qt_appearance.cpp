/*
 * Tracks whether the desktop is light or dark and tells subscribers when that changes. The
 * constructor takes the first value from the settings portal, or from the palette if the portal
 * gives none, and then listens for the portal's change signal. Both paths decode through unwrap()
 * and fromPortalValue(), and later changes go through systemChanged(). The scheme the app draws in
 * is separate: it lives in the shared ColourSchemeState.
 */
#include "platform/qt/qt_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "colour_scheme_state.h"
#include "platform/log.h"

namespace platform::qt {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColourSchemeKey = QStringLiteral("color-scheme");

// The portal wraps its answer in one or two variants.
QVariant unwrap(QVariant value) {
  // Peels one layer a turn and stops at the first value that is not itself a D-Bus variant.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

}  // namespace

QtAppearance::QtAppearance(Log& log) : log_(log) {
  const auto portal = readPortal();
  system_ = portal ? *portal : fromApplicationPalette();
  auto bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<ColourScheme> QtAppearance::fromPortalValue(unsigned value) {
  if (value == 1) return ColourScheme::Dark;
  if (value == 2) return ColourScheme::Light;
  return std::nullopt;
}

std::optional<ColourScheme> QtAppearance::readPortal() const {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  auto call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
  call << kAppearanceGroup << kColourSchemeKey;
  // Asked once at start: a missing portal answers at once, a stuck one costs at most this.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    log_.line("appearance: no settings portal (" + reply.errorMessage().toStdString() +
              "), the application palette decides");
    return std::nullopt;
  }
  bool ok = false;
  const unsigned value = unwrap(reply.arguments().first()).toUInt(&ok);
  // Empty both for an answer that is not a number and for "no preference"; the constructor then
  // turns to the palette.
  return ok ? fromPortalValue(value) : std::nullopt;
}

ColourScheme QtAppearance::fromApplicationPalette() {
  // Lightness runs from 0 to 255 and is split in the middle: a window of #202020 has 32 and means
  // dark, one of #f0f0f0 has 240 and means light.
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  return window.lightness() < 128 ? ColourScheme::Dark : ColourScheme::Light;
}

void QtAppearance::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The portal sends this signal for every setting it holds, so others are filtered out first.
  if (group != kAppearanceGroup || key != kColourSchemeKey) return;
  bool ok = false;
  const unsigned raw = unwrap(value.variant()).toUInt(&ok);
  const auto portal = ok ? fromPortalValue(raw) : std::nullopt;
  systemChanged(portal ? *portal : fromApplicationPalette());
}

void QtAppearance::systemChanged(ColourScheme scheme) {
  // A signal that repeats the current scheme wakes no handler. system_ is set before the calls, so
  // a handler that asks systemScheme() gets the new value.
  if (scheme == system_) return;
  system_ = scheme;
  const auto copy = *handlers_;  // a handler may unsubscribe
  for (const auto& [id, handler] : copy) handler(scheme);
}

Subscription QtAppearance::onSystemSchemeChange(std::function<void(ColourScheme)> handler) {
  const int id = nextId_++;
  handlers_->emplace_back(id, std::move(handler));
  // The weak pointer lets a Subscription outlive this object: once the list is gone, unsubscribing
  // does nothing.
  return Subscription([weak = std::weak_ptr<Handlers>(handlers_), id] {
    if (auto list = weak.lock()) std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
  });
}

void QtAppearance::setScheme(ColourScheme scheme) {
  ColourSchemeState::instance().setDark(scheme == ColourScheme::Dark);
}

ColourScheme QtAppearance::scheme() const {
  return ColourSchemeState::instance().dark() ? ColourScheme::Dark : ColourScheme::Light;
}

}  // namespace platform::qt
