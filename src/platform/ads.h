#pragma once
// Banner and interstitial ads. No vendor SDK here: the local implementation
// never has an ad, which the callers treat as "nothing to show".
#include <memory>
#include <string>

namespace platform {

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void load() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool visible() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void load() = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void initialize(const std::string& appId) = 0;
  // Full-width banner at the bottom of the screen.
  virtual std::unique_ptr<BannerAd> createBanner(const std::string& unitId) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
};

class NoAds final : public Ads {
 public:
  void initialize(const std::string&) override {}
  std::unique_ptr<BannerAd> createBanner(const std::string&) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override;
};

}  // namespace platform
