#pragma once
// The scheme the scenes draw in, as the QML singleton "ColourSchemeState" of
// Verdano.Platform: the palette (qml/platform/Theme.qml, the singleton "Theme") binds its `dark`
// to it. One per process, set by QtAppearance.
#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace platform::qt {

class ColourSchemeState : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ColourSchemeState)
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

 public:
  static ColourSchemeState& instance();
  // The engine gets the one instance and leaves it alone.
  static ColourSchemeState* create(QQmlEngine* engine, QJSEngine* script);

  bool dark() const { return dark_; }
  void setDark(bool dark);

 signals:
  void darkChanged();

 private:
  ColourSchemeState() = default;
  bool dark_ = false;
};

}  // namespace platform::qt
