#include "platform/qt/system_font_scale.h"

#include <QFont>
#include <QGuiApplication>
#include <algorithm>

namespace platform::qt {

double systemFontScale() {
#if defined(Q_OS_ANDROID)
  // Here: Configuration.fontScale of the activity's resources, through JNI
  // (QJniObject on QNativeInterface::QAndroidApplication::context()).
#elif defined(Q_OS_IOS)
  // Here: UIFontMetrics.defaultMetrics scaledValueForValue(17) / 17, the
  // Dynamic Type setting, from an Objective-C++ file of this folder.
#endif
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1;
  const auto size = [](const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75; };
  // The desktop's own font, as the application got it at start (the
  // platforms do not agree on a "general" font to compare with).
  static const double standard = size(QGuiApplication::font());
  const double now = size(QGuiApplication::font());
  if (standard <= 0 || now <= 0) return 1;
  return std::clamp(now / standard, 0.8, 2.0);
}

}  // namespace platform::qt
