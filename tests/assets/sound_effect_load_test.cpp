// The player the app uses must accept each effect; a header it cannot parse
// leaves the effect loading for ever and the game silent.
#include "asset_paths.h"

#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class SoundEffectPlayer : public ::testing::TestWithParam<const char*> {};

// One effect per test (and so per process under ctest): Qt 6.4 loads samples
// on one thread, and a file that never finishes loading blocks the rest.
TEST_P(SoundEffectPlayer, LoadsTheEffect) {
  // Destroying an effect that is still loading blocks for ever in Qt 6.4,
  // so one that never gets ready is left alive on purpose.
  auto* effect = new QSoundEffect;
  QEventLoop loop;
  QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
    if (effect->status() == QSoundEffect::Ready || effect->status() == QSoundEffect::Error) loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  effect->setSource(QUrl::fromLocalFile(assetPath(QString("sounds/%1.wav").arg(GetParam()))));
  if (effect->status() != QSoundEffect::Ready) loop.exec();
  EXPECT_EQ(effect->status(), QSoundEffect::Ready);
  if (effect->status() == QSoundEffect::Ready) delete effect;
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundEffectPlayer, ::testing::Values("tap", "apply", "finish", "chat_message"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
