/*
 * Keeps one component in charge of advertising and runs a banner and an interstitial through the
 * same cycle: drop the old ad, create a new one, attach the handlers, then load it with the shared
 * request. The scene system drives OnCreated(), which settles who holds the static instance, and
 * OnStart(), which initialises the network for that holder alone. The request and show operations
 * are registered by name in describe(), and the ad handlers change no state.
 */
#include "game/ads/AdsManage.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::Log;
namespace ads = engine::ads;

void AdsManage::describe(engine::TypeBuilder<AdsManage>& t) {
    t.field("appId", &AdsManage::appId);
    t.field("bannerID", &AdsManage::bannerID);
    t.field("interstitialID", &AdsManage::interstitialID);
    t.operation("RequestBanner", &AdsManage::RequestBanner);
    t.operation("RequestInterstitial", &AdsManage::RequestInterstitial);
    t.operation("ShowInterstitial", &AdsManage::ShowInterstitial);
}

void AdsManage::OnCreated() {
    if (!instance) {
        object().setSurvivesSceneLoad(true);
        instance = this;
    } else if (instance.get() != this) {
        // This destroys the whole object, so any other component on a duplicate goes with it.
        scene().destroy(&object());
    }
}

void AdsManage::OnStart() {
    // A copy waiting for its end-of-frame destruction still gets its first tick: it must not
    // initialise the network a second time.
    if (instance.get() != this) return;
    ads::AdNetwork::setPauseAppInBackground(true);
    ads::AdNetwork::initialize(appId);
}

// Takes no input and reads no member, so banner and interstitial loads carry identical targeting.
ads::AdRequest AdsManage::CreateAdRequest() {
    return ads::AdRequest::Builder()
        .addTestDevice(ads::AdRequest::TestDeviceSimulator)
        .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .addKeyword("game")
        .setGender(ads::Gender::Male)
        .setBirthday(ads::AdDate{1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

void AdsManage::RequestBanner() {
    // The old banner is told to destroy itself before its pointer is released, so at most one
    // banner is held at a time.
    if (bannerAd) {
        bannerAd->destroy();
        bannerAd.reset();
    }
    bannerAd = std::make_unique<ads::BannerAd>(bannerID, ads::AdSize::FullWidth, ads::AdPosition::Bottom);
    ads::AdEvents& e = bannerAd->events();
    // The handlers are attached before load() so that an event raised during the load already
    // finds them. They capture this, which must therefore outlive them; the ad they hang on is
    // owned by this component.
    e.loaded.add([this] { HandleAdLoaded(); });
    e.failedToLoad.add([this](const std::string& m) { HandleAdFailedToLoad(m); });
    e.opening.add([this] { HandleAdOpened(); });
    e.closed.add([this] { HandleAdClosed(); });
    e.leavingApplication.add([this] { HandleAdLeftApplication(); });
    bannerAd->load(CreateAdRequest());
}

void AdsManage::RequestInterstitial() {
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    interstitial = std::make_unique<ads::InterstitialAd>(interstitialID);
    ads::AdEvents& e = interstitial->events();
    e.loaded.add([this] { HandleInterstitialLoaded(); });
    e.failedToLoad.add([this](const std::string& m) { HandleInterstitialFailedToLoad(m); });
    e.opening.add([this] { HandleInterstitialOpened(); });
    e.closed.add([this] { HandleInterstitialClosed(); });
    e.leavingApplication.add([this] { HandleInterstitialLeftApplication(); });
    interstitial->load(CreateAdRequest());
}

void AdsManage::ShowInterstitial() {
    // The pointer test comes first because no interstitial exists before the first request.
    // Neither this method nor the closed handler requests another ad, so a caller that wants a
    // fresh one calls RequestInterstitial() again.
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        Log::info("Interstitial is not ready yet");
}

void AdsManage::HandleAdLoaded() { Log::info("HandleAdLoaded event received"); }
void AdsManage::HandleAdFailedToLoad(const std::string& message) {
    // The logged name differs from the method's name, which matters when searching a log.
    Log::info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManage::HandleAdOpened() { Log::info("HandleAdOpened event received"); }
void AdsManage::HandleAdClosed() { Log::info("HandleAdClosed event received"); }
void AdsManage::HandleAdLeftApplication() { Log::info("HandleAdLeftApplication event received"); }

void AdsManage::HandleInterstitialLoaded() { Log::info("HandleInterstitialLoaded event received"); }
void AdsManage::HandleInterstitialFailedToLoad(const std::string& message) {
    Log::info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsManage::HandleInterstitialOpened() { Log::info("HandleInterstitialOpened event received"); }
void AdsManage::HandleInterstitialClosed() { Log::info("HandleInterstitialClosed event received"); }
void AdsManage::HandleInterstitialLeftApplication() {
    Log::info("HandleInterstitialLeftApplication event received");
}
