// Font and image checks need a QGuiApplication; no screen is needed.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  if (failed) {
    // A sound that never loaded keeps Qt's loader thread waiting, and the
    // normal shutdown would wait for it for ever: report and leave.
    std::fflush(nullptr);
    std::_Exit(failed);
  }
  return 0;
}
