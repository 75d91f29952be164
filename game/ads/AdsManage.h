#pragma once
// The game's single point of contact with the advertising network: initialises it once, builds the
// request every load uses, loads an interstitial when a match starts and shows it when the match
// ends, and offers a bottom banner. Network events only write log lines. The first instance
// survives scene loads; any later copy destroys its own object.
#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/BannerAd.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class AdsManage : public engine::Component {
public:
    /// The surviving instance; empty until one is created (and again once it is destroyed).
    static inline engine::Ref<AdsManage> instance;

    /// The application's identifier at the advertising network (scene data; default empty).
    std::string appId;
    /// Ad unit identifier of the banner (scene data; default empty).
    std::string bannerID;
    /// Ad unit identifier of the interstitial (scene data; default empty).
    std::string interstitialID;

    /// The current banner, owned; empty until RequestBanner().
    std::unique_ptr<engine::ads::BannerAd> bannerAd;
    /// The current interstitial, owned; empty until RequestInterstitial().
    std::unique_ptr<engine::ads::InterstitialAd> interstitial;

    static void describe(engine::TypeBuilder<AdsManage>& t);

    /// Replaces any banner with a full-width one at the bottom for bannerID and loads it.
    void RequestBanner();
    /// Replaces (destroys) any interstitial with a new one for interstitialID and loads it.
    void RequestInterstitial();
    /// Shows the interstitial when it has loaded; otherwise logs "Interstitial is not ready yet".
    void ShowInterstitial();
    /// The fixed targeting settings, built afresh for every load.
    static engine::ads::AdRequest CreateAdRequest();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

protected:
    /// Claims the single instance, or destroys this object when another instance already exists.
    void OnCreated() override;
    /// The instance sets the app-pause option and initialises the network with appId.
    void OnStart() override;
};
