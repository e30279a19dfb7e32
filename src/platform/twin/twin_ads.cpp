/*
 * Creates banners and interstitials that draw nothing and report to one shared set of counters.
 * Each ad holds the counters by shared pointer, so they stay valid for an ad that outlives its
 * factory.
 */
#include "platform/twin/twin_ads.h"

namespace platform::twin {

namespace {

class TwinBanner final : public BannerAd {
 public:
  explicit TwinBanner(std::shared_ptr<AdCounts> c) : c_(std::move(c)) {
    ++c_->bannersCreated;
    ++c_->bannersLive;
  }
  ~TwinBanner() override {
    --c_->bannersLive;
    c_->bannerVisible = false;
  }
  // Loading also shows the banner, without a separate show().
  void load() override {
    ++c_->bannerLoads;
    shown_ = true;
    c_->bannerVisible = true;
  }
  void show() override { c_->bannerVisible = shown_ = true; }
  void hide() override { c_->bannerVisible = shown_ = false; }
  bool visible() const override { return shown_; }

 private:
  std::shared_ptr<AdCounts> c_;
  bool shown_ = false;
};

// Holds a reference to the factory's fill flag, not a copy: an ad requested while fill is false
// becomes loaded as soon as the test sets it. The TwinAds must therefore outlive its interstitials
// when isLoaded() is called.
class TwinInterstitial final : public InterstitialAd {
 public:
  TwinInterstitial(std::shared_ptr<AdCounts> c, const bool& fill) : c_(std::move(c)), fill_(fill) {
    ++c_->interstitialsCreated;
    ++c_->interstitialsLive;
  }
  ~TwinInterstitial() override { --c_->interstitialsLive; }
  void load() override { requested_ = true; }
  bool isLoaded() const override { return requested_ && fill_; }
  // Counts the show whether or not the ad is loaded.
  void show() override { ++c_->interstitialsShown; }

 private:
  std::shared_ptr<AdCounts> c_;
  const bool& fill_;
  bool requested_ = false;
};

}  // namespace

std::unique_ptr<BannerAd> TwinAds::createBanner(const std::string& unitId) {
  counts_->unitIds.push_back(unitId);
  return std::make_unique<TwinBanner>(counts_);
}

std::unique_ptr<InterstitialAd> TwinAds::createInterstitial(const std::string& unitId) {
  counts_->unitIds.push_back(unitId);
  return std::make_unique<TwinInterstitial>(counts_, fill);
}

}  // namespace platform::twin
