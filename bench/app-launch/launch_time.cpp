// One start of the app on the Qt platform, timed from the process's first
// line until the menu scene is current; prints the seconds and exits.
//   verdano-launch-time --config=FILE --data-dir=DIR --settings=FILE
// (the app's own arguments). Exits 1 when no menu came within 30 s.
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "app_main.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  QGuiApplication qtApp(argc, argv);
  app::prepareLookAndFeel();
  auto running = app::startApp(qtApp.arguments());
  const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (running->platform->scenes().currentSceneName() == "menu") {
      std::printf("%.3f\n", seconds());
      qtApp.exit(0);
    } else if (seconds() > 30) {
      std::printf("no menu within 30 s\n");
      qtApp.exit(1);
    }
  });
  poll.start();
  const int code = qtApp.exec();
  running.reset();
  return code;
}
