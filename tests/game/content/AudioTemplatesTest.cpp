// The long-lived players' templates: every sound key the game plays has a generated clip, the
// players carry the names the toggles look for, and the advertising component has its identifiers.
#include "ContentFixture.h"
#include "engine/audio/AudioClip.h"
#include "game/ads/AdsManage.h"
#include "game/audio/MusicBackground.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"

namespace {

// Extends the shared fixture with one extra duty: the players and the advertising component keep
// themselves in statics, which have to be emptied between tests. Both tests work on the loaded
// template objects themselves and instantiate nothing.
class AudioTemplatesTest : public ContentFixture {
protected:
    void TearDown() override {
        // The statics are emptied before the base teardown, which resets the scenes, clears the
        // asset cache and destroys the display. Anything still held in them would otherwise carry
        // over into the next test.
        VantorSoundController::Instance.reset();
        MusicBackground::Instance.reset();
        AdsManage::instance.reset();
        ContentFixture::TearDown();
    }
};

}  // namespace

TEST_F(AudioTemplatesTest, SoundControllerHasAClipForEveryKeyTheGamePlays) {
    engine::Template* t = loadClean("templates/audio/SoundController.json");
    ASSERT_TRUE(t && t->root());
    EXPECT_EQ(t->root()->name(), "SoundController") << "expected the name the sound toggle looks for";
    auto* player = t->root()->getComponent<VantorSoundController>();
    ASSERT_NE(player, nullptr) << "expected a VantorSoundController";
    EXPECT_TRUE(player->SoundSource) << "expected its audio source wired";
    // The effect list is extended by six further names. A name present in both sources is simply
    // looked up twice.
    std::vector<std::string> keys(SoundKeys::Effects.begin(), SoundKeys::Effects.end());
    for (const char* k : {"Shot", "Explosion", "Hit", "Turn", "Teleport", "Poison"}) keys.emplace_back(k);
    for (const std::string& key : keys) {
        engine::AudioClip* clip = player->GetSoundFromList(key);
        // A missing clip ends the test at the first such key, because the length checks
        // dereference the pointer; a wrong length is only recorded, and the loop goes on.
        ASSERT_NE(clip, nullptr) << "expected a clip for the key " << key;
        EXPECT_GT(clip->length(), 0.04f) << "expected an audible clip for " << key;
        EXPECT_LT(clip->length(), 3.0f) << "expected a short effect for " << key;
    }
}

TEST_F(AudioTemplatesTest, MusicAndAdsTemplatesAreReady) {
    engine::Template* music = loadClean("templates/audio/MusicBackground.json");
    ASSERT_TRUE(music && music->root());
    EXPECT_EQ(music->root()->name(), "MusicBackground") << "expected the name the music toggle looks for";
    auto* player = music->root()->getComponent<MusicBackground>();
    ASSERT_NE(player, nullptr) << "expected a MusicBackground";
    EXPECT_TRUE(player->SoundSource) << "expected its audio source wired";
    engine::AudioClip* loop = player->GetSoundFromList(std::string(SoundKeys::MenuMusic));
    ASSERT_NE(loop, nullptr) << "expected the menu music";
    EXPECT_GT(loop->length(), 10.0f) << "expected a real loop, not a placeholder";

    engine::Template* ads = loadClean("templates/audio/Ads.json");
    ASSERT_TRUE(ads && ads->root());
    auto* a = ads->root()->getComponent<AdsManage>();
    ASSERT_NE(a, nullptr) << "expected an AdsManage";
    // One empty identifier is enough to fail. Only emptiness is tested, not the form of the
    // identifiers.
    EXPECT_FALSE(a->appId.empty() || a->bannerID.empty() || a->interstitialID.empty())
        << "expected the application and both ad unit identifiers";
}
