// The app's start-up and idle probe: starts the real app (offscreen unless a
// platform is given), then reports the time from process start to the menu,
// and over an idle spell on the menu, on the menu with its loading dots
// shown, and in a one-device game: the frames Qt Quick drew, the core's
// frames, the CPU the process used and its resident memory. See README.md.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "app_main.h"
#include "state/global_data.h"

namespace {

// Seconds since boot, on the clock /proc/<pid>/stat counts process starts in.
double bootClock() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// When this process started, on bootClock() (to the kernel's tick, 10 ms).
double processStart() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return bootClock();
  const QByteArray text = stat.readAll();
  // Field 22 is the start time; field 2 (the name) may hold spaces, so count after its ')'.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  const double ticks = fields.size() > 19 ? fields[19].toDouble() : 0;
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray prefix = QByteArray(key) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// Runs the event loop for a while, blocking between events as the app's own loop does.
void idle(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until done() (checked every 5 ms) or the time is up.
bool waitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    idle(5);
  }
  return true;
}

struct Spell {
  double seconds = 0;
  long drawn = 0;
  long coreFrames = 0;
  double cpu = 0;
};

int option(const QStringList& args, const QString& name, int fallback) {
  for (const QString& a : args)
    if (a.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) return a.section(QLatin1Char('='), 1).toInt();
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const double started = processStart();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qtApp(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("verdano-app-idle"));
  const QStringList given = QGuiApplication::arguments();
  const int idleMs = option(given, QStringLiteral("seconds"), 10) * 1000;
  const int settleMs = option(given, QStringLiteral("settle"), 2) * 1000;
  const bool game = !given.contains(QStringLiteral("--no-game"));

  // A fresh device: its own settings and data, no sound.
  QTemporaryDir dir;
  QStringList args = given;
  args << QStringLiteral("--settings=") + dir.filePath(QStringLiteral("settings.ini"))
       << QStringLiteral("--data-dir=") + dir.filePath(QStringLiteral("data")) << QStringLiteral("--silent");
  app::prepareLookAndFeel();
  auto running = app::startApp(args);
  auto& platform = *running->platform;
  QQuickWindow& window = platform.window();
  // The menu is there when its scene is loaded, its loading curtain is down
  // and a frame of that has been drawn. The app renders on its main thread
  // (its render loop is Qt's basic one), so frameSwapped comes there too.
  // On a fresh device with a server, the menu opens on the nickname prompt
  // (its loading curtain stays up behind it): that is the menu shown too.
  const auto namePrompt = [&] { return platform.scenes().find("nameDialog").find("widget").isDialogOpen(); };
  const auto menuUp = [&] {
    return platform.scenes().currentSceneName() == "menu" &&
           (!platform.scenes().find("LoadingScreen").activeSelf() || namePrompt());
  };
  long drawn = 0;
  double menuLoaded = 0;
  double menuShown = 0;
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        ++drawn;
        if (menuShown == 0 && menuUp()) menuShown = bootClock();
      },
      Qt::DirectConnection);
  const bool reached = waitFor(
      [&] {
        if (menuLoaded == 0 && platform.scenes().currentSceneName() == "menu") menuLoaded = bootClock();
        return menuShown > 0;
      },
      30000);
  if (reached) {
    std::printf("start to menu: %.2f s (menu scene loaded at %.2f s)%s\n", menuShown - started,
                menuLoaded > 0 ? menuLoaded - started : 0.0, namePrompt() ? ", on the nickname prompt" : "");
  } else {
    std::printf("start to menu: the menu did not show within 30 s (menu scene loaded at %.2f s)\n",
                menuLoaded > 0 ? menuLoaded - started : 0.0);
  }
  std::printf("resident memory at the menu: %.1f MB (peak %.1f MB)\n", statusMegabytes("VmRSS"),
              statusMegabytes("VmHWM"));

  // A desktop's pointer rests over the window: Qt then hovers on every frame
  // that changed something, so the idle spells have it too.
  const auto restPointer = [&] {
    const QPointF centre(window.width() / 2.0, window.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, centre, window.mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier,
                     QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(&window, &move);
  };
  const auto measure = [&](const char* where, int settle, int spellMs) {
    restPointer();
    idle(settle);
    Spell s;
    const long drawn0 = drawn;
    const auto core0 = platform.loop().frameCount();
    const double cpu0 = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    idle(spellMs);
    s.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    s.drawn = drawn - drawn0;
    s.coreFrames = static_cast<long>(platform.loop().frameCount() - core0);
    s.cpu = cpuSeconds() - cpu0;
    std::printf(
        "%s, idle %.1f s: %ld frames drawn (%.1f/s), %ld core frames (%.1f/s), CPU %.3f s (%.2f %% of a core, "
        "%.3f ms a core frame), resident %.1f MB (peak %.1f MB)\n",
        where, s.seconds, s.drawn, static_cast<double>(s.drawn) / s.seconds, s.coreFrames,
        static_cast<double>(s.coreFrames) / s.seconds, s.cpu, 100.0 * s.cpu / s.seconds,
        s.coreFrames > 0 ? 1000.0 * s.cpu / static_cast<double>(s.coreFrames) : 0.0, statusMegabytes("VmRSS"),
        statusMegabytes("VmHWM"));
  };
  if (reached && namePrompt()) {
    // Signed up, the menu drops its curtain: the idle menu a player sees.
    // (The menu may reload under the prompt: answer each prompt shown.)
    platform::Object answered;
    const bool signedUp = waitFor(
        [&] {
          const auto button = platform.scenes().find("nameDialogButton");
          if (namePrompt() && button.activeInHierarchy() && button.node() != answered.node()) {
            platform.scenes().find("nameInput").setInputText("Probe");
            button.performClick();
            answered = button;
          }
          return platform.scenes().currentSceneName() == "menu" && !namePrompt() &&
                 !platform.scenes().find("LoadingScreen").activeSelf();
        },
        15000);
    std::printf("signed up as \"Probe\": %s\n", signedUp ? "the menu is up" : "the menu is still waiting");
  }
  measure("menu", settleMs, idleMs);
  // The loading curtain up, its dots breathing: what an animation costs, and
  // that the window is drawn at most once a frame. Under 5 s: after that the
  // menu gives up waiting and starts over from the launch screen.
  platform.scenes().find("LoadingScreen").setActive(true);
  measure("menu, loading dots shown", 500, std::min(idleMs, 4000));
  platform.scenes().find("LoadingScreen").setActive(false);
  if (!game) return reached ? 0 : 1;

  // A new one-device game of two, its racks dealt.
  GlobalData::Instance->gameType = "local";
  GlobalData::Instance->progress = {};
  platform.scenes().loadScene("game");
  if (!waitFor([&] { return platform.scenes().currentSceneName() == "game"; }, 10000)) {
    std::printf("game: the game scene did not load\n");
    return 1;
  }
  idle(300);
  platform.scenes().find("startGameButton").performClick();
  idle(1500);
  measure("game", settleMs, idleMs);
  return reached ? 0 : 1;
}
