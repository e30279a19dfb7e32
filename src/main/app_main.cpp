#include "app_main.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <algorithm>

#include <QFile>
#include <QQmlContext>
#include <QResource>

#include "app/application.h"
#include "platform/services.h"
#include "rules/premium_layout.h"

Q_IMPORT_QML_PLUGIN(Verdano_ScenesPlugin)

namespace app {

void prepareLookAndFeel() {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  // From data, not by file name: a font added by a resource's name is read
  // into memory twice (the database's copy, then FreeType's when it is first
  // drawn); data is shared, and an uncompressed resource is read in place.
  QDirIterator fonts(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")});
  while (fonts.hasNext()) {
    const QString path = fonts.next();
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
      QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                                        static_cast<qsizetype>(resource.size())));
    } else if (QFile file(path); file.open(QIODevice::ReadOnly)) {
      QFontDatabase::addApplicationFontFromData(file.readAll());
    }
  }
  QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
}

RunningApp::~RunningApp() {
  application.reset();  // controllers go before the platform they use
  platform.reset();
}

AppSettings loadSettings(const QStringList& arguments) {
  QString path = qEnvironmentVariable("VERDANO_CONFIG");
  for (const auto& a : arguments) {
    if (a.startsWith(QStringLiteral("--config="))) path = a.mid(9);
  }
  if (path.isEmpty()) path = QStringLiteral(":/config/app-settings.json");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("settings %s cannot be read; playing offline", qPrintable(path));
    return {};
  }
  std::string error;
  const QByteArray text = file.readAll();
  auto settings = AppSettings::fromJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                        &error);
  if (!settings) {
    qWarning("settings %s: %s; playing offline", qPrintable(path), error.c_str());
    return {};
  }
  return *settings;
}

std::unique_ptr<RunningApp> startApp(const QStringList& arguments, bool showWindow) {
  auto options = platform::qt::QtPlatformOptions::fromArguments(arguments);
  // The assets are compiled in under ":/" (":/flags/ua_flag.png", ":/WordLists/ua").
  const bool resourcesGiven = std::any_of(arguments.begin(), arguments.end(),
                                          [](const QString& a) { return a.startsWith(QStringLiteral("--resources=")); });
  if (!resourcesGiven && qEnvironmentVariableIsEmpty("VERDANO_RESOURCES")) {
    options.resourceRoot = QStringLiteral(":");
  }
  options.version = QStringLiteral(VERDANO_VERSION);
  options.showWindow = showWindow && options.showWindow;
  auto running = std::make_unique<RunningApp>();
  running->platform = std::make_unique<platform::qt::QtPlatform>(options);
  // The board's look comes from the same premium layout the rules score with.
  QStringList premiumRows;
  for (const char* row : rules::kPremiumRows) premiumRows << QString::fromLatin1(row);
  running->platform->engine().rootContext()->setContextProperty(QStringLiteral("premiumRows"), premiumRows);
  auto services = running->platform->services();
  platform::setServices(services);
  running->application = std::make_unique<Application>(platform::services(), loadSettings(arguments));
  running->application->launch();
  running->platform->loop().start();
  return running;
}

}  // namespace app
