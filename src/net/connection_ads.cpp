// The connection's outside services: the sign-in SDK's start, push
// registration, and the banner and interstitial ads with their clock.
#include "net/connection.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/push.h"
#include "platform/services.h"
#include "platform/sign_in.h"

void Connection::initFB() {
  facebook_id = services_.preferences->getString("facebookId", "");
  auto* signIn = services_.signIn;
  if (!signIn || signIn->isInitialized()) return;
  // Its completion runs this again, which then only re-reads the preference.
  signIn->initialize([this] {
    if (instance == this) initFB();
  });
}

void Connection::registerForPush() {
  if (!services_.push) return;
  try {
    std::string error;
    if (!services_.push->launch(settings_.pushAppId, error)) {
      log(error);
      log("push registration failed");
      return;
    }
    oneSignalUserId = services_.push->userId();
  } catch (const std::exception& e) {
    log(e.what());
    log("push registration failed");
  }
}

void Connection::RequestBanner() {
  banner.reset();
  if (!services_.ads) return;
  banner = services_.ads->createBanner(settings_.bannerUnitId);
  if (banner) banner->load();
}

void Connection::RequestInterstitial() {
  if (interstitial && interstitial->isLoaded()) return;
  interstitial.reset();
  if (!services_.ads) return;
  interstitial = services_.ads->createInterstitial(settings_.interstitialUnitId);
  if (interstitial) interstitial->load();
}

bool Connection::showInterstitialIfAppropriate() {
  // Strictly more than the interval; offline the clock keeps running.
  if (!(lastInterstitialShown > timeBetweenInterstitials) || !connected || !interstitial || !interstitial->isLoaded()) {
    return false;
  }
  interstitial->show();
  lastInterstitialShown = 0;
  interstitial.reset();
  RequestInterstitial();
  return true;
}

void Connection::hideBanner() {
  if (banner) banner->hide();
}

void Connection::showBanner() {
  if (banner) banner->show();
}

void Connection::destroyBanner() { banner.reset(); }
