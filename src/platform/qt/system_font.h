#pragma once
// The system's text size for the scenes: SystemFont.scale in QML, 1 for the
// standard size, 1.3 for a system set 30 % larger. SceneText multiplies its
// pixel size by it (and shrinks back toward the scene's size where the larger
// text would not fit its box). QtPlatform sets it from QtDevice::fontScale().
#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace platform::qt {

class SystemFont : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SystemFont)
  QML_SINGLETON
  Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

 public:
  explicit SystemFont(QObject* parent = nullptr);
  ~SystemFont() override;

  static double scale();
  // Tells every engine's singleton; unchanged values are not told.
  static void setScale(double scale);

 signals:
  void scaleChanged();
};

}  // namespace platform::qt
