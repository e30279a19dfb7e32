// The house ads over the real menu: the banner at the bottom, and the
// interstitial over everything with its close button counting down.
#include <QQuickItem>

#include "net/connection.h"
#include "platform/ads.h"
#include "scene_fixture.h"

namespace scene {
namespace {

class HouseAdsScreen : public SceneFixture {
 protected:
  HouseAdsScreen() { withAds_ = true; }
};

QQuickItem* findByTitle(QQuickItem* root, const QString& title) {
  for (QQuickItem* child : root->childItems()) {
    if (child->property("title").toString() == title) return child;
  }
  return nullptr;
}

TEST_F(HouseAdsScreen, TheBannerOnTheMenuAndAnInterstitialOverIt) {
  start(QStringLiteral("en"), QStringLiteral("540x1170"));
  ASSERT_TRUE(waitFor([&] { return scene() == "menu"; }));
  processFor(300);
  // Offline no answer brings the ads: ask as the menu does after "loadInfo".
  ASSERT_NE(Connection::instance, nullptr);
  Connection::instance->RequestBanner();
  processFor(300);
  QQuickItem* banner = findByTitle(window().contentItem(), QStringLiteral("Play in Ukrainian and Russian too"));
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->isVisible());
  EXPECT_NEAR(banner->y() + banner->height(), window().height(), 1) << "at the bottom";
  // The menu lays itself out above the banner: its bottom buttons stay in reach.
  processFor(300);
  for (const char* name : {"statsButton", "helpButton"}) {
    auto* button = window().contentItem()->findChild<QQuickItem*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_LE(r.bottom(), banner->y() + 1) << name << " reaches under the banner";
  }
  screenshot(QStringLiteral("menu-house-banner-en"));

  Connection::instance->RequestInterstitial();
  ASSERT_TRUE(Connection::instance->interstitial && Connection::instance->interstitial->isLoaded());
  Connection::instance->interstitial->show();
  processFor(300);
  QQuickItem* page = findByTitle(window().contentItem(), QStringLiteral("Better with a friend"));
  ASSERT_NE(page, nullptr);
  screenshot(QStringLiteral("house-interstitial-en"));
  auto* close = page->findChild<QQuickItem*>(QStringLiteral("houseAdClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->isEnabled());
  EXPECT_TRUE(waitFor([&] { return close->isEnabled(); }, 6000));
}

}  // namespace
}  // namespace scene
