// The game on the desktop: a phone-shaped window (see --help of the platform
// options in app_main.h: --window=WxH, --settings, --data-dir, --silent).
#include <QGuiApplication>

#include "app_main.h"

int main(int argc, char** argv) {
  QGuiApplication qtApp(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("verdano"));
  QGuiApplication::setOrganizationName(QStringLiteral("verdano"));
  app::prepareLookAndFeel();
  auto running = app::startApp(QGuiApplication::arguments());
  return QGuiApplication::exec();
}
