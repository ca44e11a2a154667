/*
 * Tests which sounds SoundManager plays and how long the objects made for them live. The fixture
 * registers a GameAssets template as the sound catalogue and installs a recording backend, so that
 * played clips can be counted by name instead of heard. Time moves only when a test steps the
 * engine, in hundredths of a second, which makes the throttle and the clip lengths exact to check.
 */
#include <gtest/gtest.h>

#include "audio/GameAssets.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

using Sound = SoundManager::Sound;
using Kind = RecordingAudioBackend::Kind;

class SoundManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AudioBackend::SetCurrent(&backend);
        GameObject* tpl = GameObject::CreateTemplate("GameAssets");
        auto* assets = tpl->AddComponent<GameAssets>();
        // Sound2 is listed twice under different clip names, so the recording tells which entry
        // was chosen. Sound3 is left out for the missing clip test.
        assets->SoundAudioClipArray = {{Sound::timedSound, AudioClips::Register("tick", 0.1f)},
                                       {Sound::Sound2, AudioClips::Register("hit", 0.3f)},
                                       {Sound::Sound2, AudioClips::Register("hit-shadowed", 0.3f)}};
        Resources::Register("GameAssets", tpl);
        SoundManager::Initialize();
    }
    void TearDown() override {
        SceneTest::TearDown();
        Resources::Clear();
        AudioClips::Clear();
        // The backend is a member of the fixture and is destroyed with it, so the global pointer
        // must not outlive the test.
        AudioBackend::SetCurrent(nullptr);
    }
    // Runs frames until the game clock reaches t seconds.
    static void RunTo(double t) {
        while (Time::time() + 1e-9 < t) Engine::Get().Step(0.01f);
    }
    int OneShots(const std::string& clip) const {
        int n = 0;
        // The comparison adds 1 for a matching clip and 0 otherwise.
        for (const auto& c : backend.Of(Kind::OneShot)) n += c.clip == clip;
        return n;
    }
    RecordingAudioBackend backend;
};

TEST_F(SoundManagerTest, TimedSoundPlaysAtMostOncePer150Ms) {
    // Initialize records 0 as the last play: nothing plays up to 0.15 s.
    RunTo(0.14);
    SoundManager::PlaySound(Sound::timedSound);
    EXPECT_EQ(OneShots("tick"), 0);
    RunTo(0.2);
    SoundManager::PlaySound(Sound::timedSound);  // 0.2 s after the recorded 0
    EXPECT_EQ(OneShots("tick"), 1);
    RunTo(0.3);
    SoundManager::PlaySound(Sound::timedSound);  // 0.1 s later: dropped
    EXPECT_EQ(OneShots("tick"), 1);
    // The interval runs from the last sound played, 0.2 s ago. If the dropped call at 0.3 had
    // counted, only 0.1 s would have passed and this one would be dropped too.
    RunTo(0.4);
    SoundManager::PlaySound(Sound::timedSound);  // 0.2 s later: plays
    EXPECT_EQ(OneShots("tick"), 2);
    Time::SetTimeScale(0);
    // These steps amount to 2 s of real time while the game clock stays at 0.4.
    for (int i = 0; i < 100; ++i) Engine::Get().Step(0.02f);
    SoundManager::PlaySound(Sound::timedSound);
    EXPECT_EQ(OneShots("tick"), 2) << "a paused clock never opens the window";
    Time::SetTimeScale(1);
}

TEST_F(SoundManagerTest, OtherSoundsAllPlayAndTheirObjectsGoWhenDone) {
    // Three calls at the same clock time: a throttle like that of timedSound would let through at
    // most one.
    SoundManager::PlaySound(Sound::Sound2);
    SoundManager::PlaySound(Sound::Sound2);
    SoundManager::PlaySound(Sound::Sound2);
    EXPECT_EQ(OneShots("hit"), 3) << "the first catalogue entry of a sound wins";
    EXPECT_EQ(OneShots("hit-shadowed"), 0);
    EXPECT_NE(GameObject::Find("Sound"), nullptr);
    // Past the clip's 0.3 s, by when the object must be gone.
    RunTo(0.5);
    EXPECT_EQ(GameObject::Find("Sound"), nullptr);
}

TEST_F(SoundManagerTest, MissingClipLogsAndItsObjectStillGoes) {
    Log::Capture log;
    SoundManager::PlaySound(Sound::Sound3);
    EXPECT_EQ(log.Count("Sound Sound3 not found!"), 1);
    EXPECT_EQ(backend.Of(Kind::OneShot).size(), 0u);
    // A Ref turns false once its object is destroyed, so it can be tested after the object has
    // gone, which a plain pointer does not allow.
    Ref<GameObject> made = SoundManager::oneShotObject;
    EXPECT_TRUE(made);
    RunTo(0.05);
    EXPECT_FALSE(made);
}

TEST_F(SoundManagerTest, PositionalSoundLivesForItsClipLength) {
    SoundManager::PlaySound(Sound::Sound2, {1, 2, 0});
    GameObject* g = GameObject::Find("Sound");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform()->position(), Vector3(1, 2, 0));
    Ref<GameObject> r(g);
    // The clip lasts 0.3 s, so the object is checked 0.05 s before its end and 0.05 s after it.
    RunTo(0.25);
    EXPECT_TRUE(r);
    RunTo(0.35);
    EXPECT_FALSE(r);
}

}  // namespace
}  // namespace rg::test
