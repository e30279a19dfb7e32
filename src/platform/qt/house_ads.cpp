/*
 * Draws the app's own ads as QML items laid over the window's content. Both kinds of ad object
 * take an entry from next() and pass it to makeItem(); the banner then reports its height through
 * bannerShown(), while the interstitial keeps the covering count raised until its item is
 * destroyed. The inventory is read once, at the first initialize() or next(). The ad objects hold
 * HouseAds by reference and the interstitial's item calls back into it, so it must outlive them.
 */
#include "house_ads.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace platform::qt {

namespace {

class HouseBanner final : public BannerAd {
 public:
  explicit HouseBanner(HouseAds& ads) : ads_(ads) {}
  ~HouseBanner() override {
    if (item_) {
      ads_.bannerShown(item_, false);
      item_->deleteLater();
    }
  }
  void load() override {
    // A repeated load keeps the present item and does not use up another entry of the rotation.
    if (item_) return;
    item_ = ads_.makeItem(QStringLiteral("HouseBanner.qml"), ads_.next(false));
    shown_ = item_ != nullptr;
    ads_.bannerShown(item_, shown_);
  }
  void show() override {
    shown_ = true;
    if (item_) item_->setVisible(true);
    ads_.bannerShown(item_, shown_);
  }
  void hide() override {
    shown_ = false;
    if (item_) item_->setVisible(false);
    ads_.bannerShown(item_, false);
  }
  bool visible() const override { return shown_ && item_; }

 private:
  HouseAds& ads_;
  // The window's content item owns the item and may delete it first; the pointer then turns null,
  // and the checks on it hold.
  QPointer<QQuickItem> item_;
  bool shown_ = false;
};

// Shown, it lives on its own until its close button: the ad object may go at once.
class HouseInterstitial final : public InterstitialAd {
 public:
  explicit HouseInterstitial(HouseAds& ads) : ads_(ads) {}
  void load() override {
    ad_ = ads_.next(true);
    // next() gives an empty ad when the inventory has none, so an empty id means there is nothing
    // to show.
    loaded_ = !ad_.id.isEmpty();
  }
  bool isLoaded() const override { return loaded_; }
  void show() override {
    if (!loaded_) return;
    QQuickItem* item = ads_.makeItem(QStringLiteral("HouseInterstitial.qml"), ad_);
    if (!item) return;
    // One load pays for one showing. When makeItem fails above, the ad stays loaded and the count
    // untouched.
    loaded_ = false;
    ads_.covering(+1);
    item->setProperty("closeDelayMs", ads_.closeDelayMs());
    HouseAds* ads = &ads_;
    // closed() is declared in QML and unknown to the C++ type, hence the connection by name.
    QObject::connect(item, SIGNAL(closed()), item, SLOT(deleteLater()));
    // Tied to destruction rather than to closed(), so the +1 is also balanced when the window
    // takes the item down. It captures HouseAds and not this, which may be gone by then.
    QObject::connect(item, &QObject::destroyed, [ads] { ads->covering(-1); });
    ads_.log().line("house interstitial shown: " + ad_.id.toStdString());
  }

 private:
  HouseAds& ads_;
  HouseAd ad_;
  bool loaded_ = false;
};

}  // namespace

HouseAds::HouseAds(QQmlEngine& engine, QQuickWindow& window, Preferences& preferences, Log& log, QString inventoryPath)
    : engine_(engine), window_(window), prefs_(preferences), log_(log), path_(std::move(inventoryPath)) {}

void HouseAds::initialize(const std::string&) { load(); }

void HouseAds::load() {
  if (loaded_) return;
  // Set before reading, so a missing file is logged once and not tried again; both lists then stay
  // empty.
  loaded_ = true;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    log_.line("house ads: no inventory at " + path_.toStdString());
    return;
  }
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  // Seconds to milliseconds: 2.5 gives 2500, and an absent or non-numeric value gives 3000.
  closeDelayMs_ = static_cast<int>(root.value(QStringLiteral("closeDelaySeconds")).toDouble(3) * 1000);
  const auto read = [](const QJsonArray& list, std::vector<Entry>& into) {
    for (const auto& v : list) {
      const QJsonObject o = v.toObject();
      into.push_back(Entry{o.value(QStringLiteral("id")).toString(),
                           o.value(QStringLiteral("title")).toObject().toVariantMap(),
                           o.value(QStringLiteral("text")).toObject().toVariantMap()});
    }
  };
  read(root.value(QStringLiteral("banners")).toArray(), banners_);
  read(root.value(QStringLiteral("interstitials")).toArray(), interstitials_);
}

HouseAd HouseAds::next(bool interstitial) {
  load();
  auto& list = interstitial ? interstitials_ : banners_;
  if (list.empty()) return {};
  auto& at = interstitial ? nextInterstitial_ : nextBanner_;
  // Takes turns through the list: with two entries the indexes run 0, 1, 0. The empty list has
  // returned above, so the modulo never divides by zero.
  const Entry& e = list[at++ % list.size()];
  const QString lang = QString::fromStdString(prefs_.getString("language", "en"));
  // Falls back to the English text when the language has none, and to an empty string when English
  // is absent too.
  const auto pick = [&](const QVariantMap& m) { return m.value(lang, m.value(QStringLiteral("en"))).toString(); };
  return HouseAd{e.id, pick(e.title), pick(e.text)};
}

QQuickItem* HouseAds::makeItem(const QString& qmlFile, const HouseAd& ad) {
  if (ad.id.isEmpty()) return nullptr;
  QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/Verdano/Platform/") + qmlFile));
  QObject* made = component.create();
  auto* item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    log_.line("house ads: " + component.errorString().toStdString());
    delete made;
    return nullptr;
  }
  item->setParentItem(window_.contentItem());
  // The visual parent set above makes the item appear; this QObject parent makes the content item
  // own and delete it.
  item->setParent(window_.contentItem());
  item->setZ(10000);
  item->setProperty("title", ad.title);
  item->setProperty("text", ad.text);
  return item;
}

std::unique_ptr<BannerAd> HouseAds::createBanner(const std::string&) { return std::make_unique<HouseBanner>(*this); }

std::unique_ptr<InterstitialAd> HouseAds::createInterstitial(const std::string&) {
  return std::make_unique<HouseInterstitial>(*this);
}

}  // namespace platform::qt
