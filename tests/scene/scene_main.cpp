#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app_main.h"

int main(int argc, char** argv) {
  // Listing the tests at build time happens without a display too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  app::prepareLookAndFeel();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
