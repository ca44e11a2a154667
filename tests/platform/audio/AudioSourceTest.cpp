/*
 * Checks AudioSource through a RecordingAudioBackend that stores the calls it gets, so a test can
 * compare what the backend was told with what isPlaying reports. A clip here is a name and a
 * length, and the length decides after how many engine frames a source falls silent. The clip
 * table, the listener's volume and pause and the current backend are global, which is why the
 * fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace rg {
namespace {

using Kind = RecordingAudioBackend::Kind;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        AudioClips::Clear();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
        AudioBackend::SetCurrent(&backend);
        // Installing a backend hands it the listener state as calls, so the recording is emptied
        // afterwards and tests start from zero calls.
        backend.Clear();
        hit = AudioClips::Register("hit", 0.5f);
        music = AudioClips::Register("music", 30);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and must be uninstalled before it is destroyed.
        AudioBackend::SetCurrent(nullptr);
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
        AudioClips::Clear();
    }
    AudioSource* NewSource() { return GameObject::Create("Sound")->AddComponent<AudioSource>(); }
    // Frames of 0.1 s until the source stops playing; how many it took.
    static int FramesUntilSilent(AudioSource* s, int limit = 1000) {
        int frames = 0;
        // The limit keeps a looping or paused source from hanging the test.
        while (s->isPlaying() && frames < limit) {
            Engine::Get().Step(0.1f);
            ++frames;
        }
        return frames;
    }

    RecordingAudioBackend backend;
    const AudioClip* hit = nullptr;
    const AudioClip* music = nullptr;
};

TEST_F(AudioTest, ClipsAreLoadedByName) {
    EXPECT_EQ(AudioClips::Load("hit"), hit);
    EXPECT_FLOAT_EQ(hit->length, 0.5f);
    EXPECT_EQ(AudioClips::Load("missing"), nullptr);
    EXPECT_EQ(AudioClips::Register("hit", 0.75f), hit);  // same clip, new length
    EXPECT_FLOAT_EQ(AudioClips::Load("hit")->length, 0.75f);

    Log::Capture log;
    // An empty name, a negative length and a NaN length are each refused with null and one log
    // line, and no clip is stored.
    EXPECT_EQ(AudioClips::Register("", 1), nullptr);
    EXPECT_EQ(AudioClips::Register("bad", -1), nullptr);
    EXPECT_EQ(AudioClips::Register("nan", std::nanf("")), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(AudioClips::Load("bad"), nullptr);
}

TEST_F(AudioTest, OneShotPlaysForTheClipLengthInUnscaledTime) {
    AudioSource* s = NewSource();
    s->SetVolume(0.8f);
    s->PlayOneShot(hit, 0.5f);
    ASSERT_EQ(backend.Count(Kind::OneShot), 1);
    const auto call = backend.calls().back();
    EXPECT_EQ(call.source, s->id());
    EXPECT_EQ(call.clip, "hit");
    // The source's volume times the scale given to the call: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(call.volume, 0.4f);

    Time::SetTimeScale(0);  // a paused game does not hold sounds
    EXPECT_TRUE(s->isPlaying());
    // 0.5 s in frames of 0.1 s makes 5, although the scaled clock stands still.
    EXPECT_EQ(FramesUntilSilent(s), 5);
    EXPECT_EQ(backend.Count(Kind::Stop), 0);  // it ran out by itself
}

TEST_F(AudioTest, OverlappingOneShotsPlayUntilTheLongestEnds) {
    const AudioClip* longer = AudioClips::Register("long", 1.0f);
    AudioSource* s = NewSource();
    s->PlayOneShot(longer);
    // Started last but over first. The end must stay at the later of the two: 10 frames for 1.0 s,
    // not 5 for 0.5 s.
    s->PlayOneShot(hit);
    EXPECT_EQ(backend.Count(Kind::OneShot), 2);
    EXPECT_EQ(FramesUntilSilent(s), 10);
}

TEST_F(AudioTest, MissingClipPlaysNothing) {
    AudioSource* s = NewSource();
    // Load gives null for an unknown name, and a null clip is ignored before the backend hears of
    // it.
    s->PlayOneShot(AudioClips::Load("missing"));
    s->Play();  // no clip of its own either
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(backend.calls().empty());
}

TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
    AudioSource* s = NewSource();
    s->clip = music;
    s->loop = true;
    s->SetVolume(0.6f);
    s->Play();
    ASSERT_EQ(backend.Count(Kind::Start), 1);
    const auto start = backend.Of(Kind::Start)[0];
    EXPECT_EQ(start.clip, "music");
    EXPECT_TRUE(start.loop);
    EXPECT_FLOAT_EQ(start.volume, 0.6f);
    // 400 frames of 0.1 s are 40 s, against a clip of 30 s.
    for (int i = 0; i < 400; ++i) Engine::Get().Step(0.1f);  // longer than the clip
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend.Count(Kind::Stop), 1);
    s->Stop();  // nothing left to stop
    EXPECT_EQ(backend.Count(Kind::Stop), 1);
}

TEST_F(AudioTest, ClipPlayedOnceEndsAndPlayRestartsIt) {
    AudioSource* s = NewSource();
    s->clip = hit;
    s->Play();
    Engine::Get().Step(0.1f);
    Engine::Get().Step(0.1f);
    // 0.2 s of the 0.5 s clip have passed. A restart makes it last 5 more frames, where playing on
    // would leave 3.
    s->Play();  // from the beginning again
    EXPECT_EQ(backend.Count(Kind::Start), 2);
    EXPECT_EQ(FramesUntilSilent(s), 5);
}

TEST_F(AudioTest, VolumeAndMuteReachThePlayingClip) {
    AudioSource* s = NewSource();
    s->clip = music;
    s->loop = true;
    s->SetVolume(7);  // clamped
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_EQ(backend.Count(Kind::SourceVolume), 0);  // nothing plays yet
    s->Play();
    // Each of the next four calls sends the effective volume to the backend: 0, then 0 twice while
    // muted, then 0.5. The volume set during the mute is remembered and comes into force when the
    // mute ends.
    s->SetVolume(0);
    s->SetMute(true);
    s->SetVolume(0.5f);
    s->SetMute(false);
    const auto volumes = backend.Of(Kind::SourceVolume);
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0);
    EXPECT_FLOAT_EQ(volumes[1].volume, 0);
    EXPECT_FLOAT_EQ(volumes[2].volume, 0);  // still muted
    EXPECT_FLOAT_EQ(volumes[3].volume, 0.5f);

    s->SetMute(true);
    // A one-shot on a muted source is still started, at volume 0, so its time runs as usual.
    s->PlayOneShot(hit);
    EXPECT_FLOAT_EQ(backend.Of(Kind::OneShot).back().volume, 0);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST_F(AudioTest, PlayOnAwakeStartsAnInstantiatedSourceAndDisablingStopsIt) {
    GameObject* tpl = GameObject::CreateTemplate("Music");
    AudioSource* t = tpl->AddComponent<AudioSource>();
    t->clip = music;
    t->loop = true;
    t->Play();  // a template never plays
    EXPECT_TRUE(backend.calls().empty());

    // The copy starts playing by itself, without a call to Play. It has its own id, which is how
    // the backend tells its calls from those of other sources.
    GameObject* copy = GameObject::Instantiate(tpl);
    AudioSource* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->id(), t->id());
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(backend.Count(Kind::Start), 1);
    EXPECT_EQ(backend.Of(Kind::Start)[0].source, s->id());

    // Deactivating the object stops the sound for good rather than holding it, so activating it
    // again sends a second Start.
    copy->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend.Of(Kind::Stop).at(0).source, s->id());
    copy->SetActive(true);  // plays again on enable
    EXPECT_EQ(backend.Count(Kind::Start), 2);
}

TEST_F(AudioTest, DisabledSourceRefusesToPlay) {
    AudioSource* s = NewSource();
    s->SetEnabled(false);
    Log::Capture log;
    // Refused with a log line, and nothing is sent to the backend.
    s->PlayOneShot(hit);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_EQ(log.Count("cannot play while disabled"), 1);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndPauseHoldsSources) {
    struct Case {
        float set, expected;
    };
    // Each set sends one call with the clamped value: -1 goes out as 0 and 2 as 1.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{2, 1}, Case{0, 0}, Case{1, 1}}) {
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
        EXPECT_FLOAT_EQ(backend.calls().back().volume, c.expected);
        EXPECT_EQ(backend.calls().back().kind, Kind::ListenerVolume);
    }
    // After a NaN the volume still reads 1, as the last case left it.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);

    AudioSource* s = NewSource();
    s->PlayOneShot(hit);
    AudioListener::SetPause(true);
    EXPECT_TRUE(backend.calls().back().paused);
    // 20 frames are 2 s, four times the clip's length. Its time does not run while the listener is
    // paused, so all 5 frames are left afterwards.
    for (int i = 0; i < 20; ++i) Engine::Get().Step(0.1f);
    EXPECT_TRUE(s->isPlaying());
    AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilSilent(s), 5);
}

TEST_F(AudioTest, NewBackendIsHandedTheListenerState) {
    AudioListener::SetVolume(0.25f);
    AudioListener::SetPause(true);
    RecordingAudioBackend other;
    AudioBackend::SetCurrent(&other);
    // The two calls are the volume and the pause, sent on installing so that a backend that comes
    // late matches the listener.
    ASSERT_EQ(other.calls().size(), 2u);
    EXPECT_FLOAT_EQ(other.Of(Kind::ListenerVolume)[0].volume, 0.25f);
    EXPECT_TRUE(other.Of(Kind::ListenerPause)[0].paused);
    AudioBackend::SetCurrent(nullptr);
    AudioListener::SetVolume(0.5f);  // the silent backend takes it; the recorders see nothing
    EXPECT_EQ(other.calls().size(), 2u);
    AudioBackend::SetCurrent(&backend);
}

}  // namespace
}  // namespace rg
