#pragma once
// Start-up of the app on the Qt platform: fonts, style, the platform and the
// core. The executable and the scene tests start the same way.
#include <QStringList>
#include <memory>

#include "platform/qt/qt_platform.h"

#include "app/app_settings.h"

class Application;

namespace app {

// Loads the fonts shipped as resources and picks the one Controls style.
void prepareLookAndFeel();

struct RunningApp {
  std::unique_ptr<platform::qt::QtPlatform> platform;
  std::unique_ptr<Application> application;
  ~RunningApp();
};

// The settings file: --config=FILE, else VERDANO_CONFIG, else the defaults
// compiled in (config/app-settings.json: the local server of scripts/run.sh).
AppSettings loadSettings(const QStringList& arguments);

// Builds the platform from the arguments and the core on it, and launches
// the first scene. Needs a QGuiApplication.
std::unique_ptr<RunningApp> startApp(const QStringList& arguments, bool showWindow = true);

}  // namespace app
