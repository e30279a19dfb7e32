#pragma once
// House ads: the app's own promotions (the other game languages, inviting a
// friend, the help), drawn by the app itself over the scene: a banner at the
// bottom of the window and a full-screen interstitial whose close button
// works after a short delay. The inventory is a JSON file of the build
// (config/house-ads.json, in the resources at :/ads/house-ads.json); the texts
// follow the interface language (the preference "language"). Behind the same
// Ads interface a phone build puts an ad SDK.
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "platform/ads.h"
#include "platform/log.h"
#include "platform/preferences.h"

class QQmlEngine;
class QQuickWindow;

namespace platform::qt {

struct HouseAd {
  QString id, title, text;
};

class HouseAds final : public Ads {
 public:
  HouseAds(QQmlEngine& engine, QQuickWindow& window, Preferences& preferences, Log& log,
           QString inventoryPath = QStringLiteral(":/ads/house-ads.json"));
  void initialize(const std::string& appId) override;
  std::unique_ptr<BannerAd> createBanner(const std::string& unitId) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

  // Told the banner's height in window pixels while one shows, 0 when none
  // does, so that the scenes leave it the bottom of the window.
  std::function<void(double)> onBannerHeight;
  void bannerShown(const QQuickItem* item, bool shown) {
    if (onBannerHeight) onBannerHeight(shown && item ? item->height() : 0.0);
  }

  // While an interstitial is up the scene under it takes no input.
  bool coversScene() const { return covering_ > 0; }
  int closeDelayMs() const { return closeDelayMs_; }

  // For the banner and interstitial objects.
  QQuickItem* makeItem(const QString& qmlFile, const HouseAd& ad);
  HouseAd next(bool interstitial);
  void covering(int delta) { covering_ += delta; }
  Log& log() { return log_; }

 private:
  void load();
  QQmlEngine& engine_;
  QQuickWindow& window_;
  Preferences& prefs_;
  Log& log_;
  QString path_;
  bool loaded_ = false;
  int closeDelayMs_ = 3000;
  struct Entry {
    QString id;
    QVariantMap title, text;  // by language code
  };
  std::vector<Entry> banners_, interstitials_;
  std::size_t nextBanner_ = 0, nextInterstitial_ = 0;
  int covering_ = 0;
};

}  // namespace platform::qt
