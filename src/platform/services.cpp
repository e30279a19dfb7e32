/*
 * Holds the one Services bundle that the getter, setter and scope guard share, and supplies ad
 * objects that do nothing. Copying a bundle copies only its pointers, so what they point to must
 * outlive its use.
 */
#include "platform/services.h"

#include "platform/ads.h"

namespace platform {
namespace {

Services& current() {
  static Services instance;
  return instance;
}

class NoBanner final : public BannerAd {
 public:
  void load() override {}
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  bool visible() const override { return visible_; }

 private:
  bool visible_ = true;
};

class NoInterstitial final : public InterstitialAd {
 public:
  void load() override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};

}  // namespace

Services& services() { return current(); }
void setServices(const Services& s) { current() = s; }

// The old bundle is saved before being replaced; nested scopes must end in reverse order.
ServicesScope::ServicesScope(const Services& s) : previous_(current()) { current() = s; }
ServicesScope::~ServicesScope() { current() = previous_; }

std::unique_ptr<BannerAd> NoAds::createBanner(const std::string&) { return std::make_unique<NoBanner>(); }
std::unique_ptr<InterstitialAd> NoAds::createInterstitial(const std::string&) {
  return std::make_unique<NoInterstitial>();
}

}  // namespace platform
