#pragma once
// Ads and push for tests. Ads: a banner is drawn by nobody but remembers
// whether it is shown; an interstitial is loaded once the test says ads are
// in stock (`fill`), and every show is counted. Push: the launch fails until
// the test lets it succeed, as the local implementation always fails.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"
#include "platform/push.h"

namespace platform::twin {

struct AdCounts {
  int bannersCreated = 0;
  int bannersLive = 0;
  int bannerLoads = 0;
  bool bannerVisible = false;  // of the latest live banner
  int interstitialsCreated = 0;
  int interstitialsLive = 0;
  int interstitialsShown = 0;
  std::vector<std::string> unitIds;
};

class TwinAds final : public Ads {
 public:
  bool fill = false;  // interstitials load at once when set
  std::vector<std::string> initializedWith;

  void initialize(const std::string& appId) override { initializedWith.push_back(appId); }
  std::unique_ptr<BannerAd> createBanner(const std::string& unitId) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  const AdCounts& counts() const { return *counts_; }

 private:
  std::shared_ptr<AdCounts> counts_ = std::make_shared<AdCounts>();
};

class TwinPush final : public Push {
 public:
  bool launchFails = true;
  std::string registeredId = "twin-push-0001";
  std::vector<std::string> launchedWith;

  bool launch(const std::string& appId, std::string& error) override {
    launchedWith.push_back(appId);
    if (launchFails) {
      error = "push service did not start";
      return false;
    }
    registered_ = true;
    return true;
  }
  std::string userId() const override { return registered_ ? registeredId : std::string(); }
  int openedGame = 0;  // a notification click, as the test makes it
  int takeOpenedGame() override { return std::exchange(openedGame, 0); }

 private:
  bool registered_ = false;
};

}  // namespace platform::twin
