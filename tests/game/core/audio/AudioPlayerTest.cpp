/*
 * Plays silent generated clips and checks, through the mixer's voice count and the state of the
 * sources, what AudioPlayer and StepAudioPlayer start and stop. AudioFixture adds the audio module
 * and builds hubs on inactive objects, so that sources and clips are in place before activation;
 * StepFixture builds on it and prepares a step player the same way. The tests move time on by
 * stepping the world, so clip lengths and cooldowns can be set against step counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/core/audio/StepAudioPlayer.h"
#include "tests/support/TestWorld.h"

using Clip = std::shared_ptr<eng::AudioClip>;

namespace {

// A silent clip of `seconds` at 1 kHz.
Clip MakeClip(const std::string& name, float seconds) {
    // At 1 kHz a sample lasts a millisecond, so 0.1 s makes 100 samples; the cast drops any
    // fraction.
    return eng::AudioClip::Create(name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

struct AudioFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::AudioModule* audio = nullptr;

    // Added in the constructor, so the module is there before the body of a derived fixture's
    // constructor creates its sources.
    AudioFixture() { audio = tw.engine().AddModule<eng::AudioModule>(); }
    int Voices() { return audio->GetMixer().ActiveVoices(); }
    eng::AudioSource* Source(eng::GameObject* g) {
        auto* s = g->AddComponent<eng::AudioSource>();
        // Nothing may sound by itself, or the voice counts would no longer tell what the code
        // under test started.
        s->playOnAwake = false;
        return s;
    }
    // A hub whose settings are filled in before its creation step, as a scene file would.
    AudioPlayer* MakeHub(std::vector<Clip> playlist) {
        eng::GameObject* g = tw.Create("Sound Hub");
        g->SetActive(false);
        auto* hub = g->AddComponent<AudioPlayer>();
        hub->_musicSource = Source(g);
        hub->_sfxSource = Source(g);
        hub->_musicLoop._clips = std::move(playlist);
        // Activation comes last. A hub that woke earlier would find its sources and playlist still
        // empty.
        g->SetActive(true);
        return hub;
    }
};

TEST_F(AudioFixture, PlaylistPlaysEachClipInTurnAndStartsOver) {
    std::vector<Clip> clips = {MakeClip("a", 0.1f), MakeClip("b", 0.15f), MakeClip("c", 0.05f)};
    AudioPlayer* hub = MakeHub(clips);
    // No clip follows itself in a playlist of three, so each change of clip is one start.
    std::vector<std::string> order;
    const eng::AudioClip* last = nullptr;
    // One round of the playlist takes 0.3 s, so the seventh start falls near 0.6 s, about 60
    // frames in. The limit of 200 ends the loop if playback stalls.
    for (int frame = 0; frame < 200 && order.size() < 7; ++frame) {
        tw.Step(1, 0.01f);
        const eng::AudioClip* now = hub->_musicSource->clip.get();
        if (now != last) order.push_back(now->Name());
        // Starts as null, so frames before the first clip add nothing to the order.
        last = now;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
    // The source does not repeat by itself; the playlist goes round because the hub moves on to
    // the next clip.
    EXPECT_FALSE(hub->_musicSource->loop);
}

TEST_F(AudioFixture, EmptyPlaylistOrMissingSourcePlaysNothing) {
    AudioPlayer* hub = MakeHub({});
    tw.Step(3);
    EXPECT_EQ(Voices(), 0);
    // Now there is a clip but no source, the reverse of the first half.
    hub->_musicLoop._clips = {MakeClip("a", 0.1f)};
    hub->_musicSource = nullptr;
    tw.Step(3);
    EXPECT_EQ(Voices(), 0);
}

TEST_F(AudioFixture, LatestHubIsTheInstance) {
    AudioPlayer* first = MakeHub({});
    EXPECT_EQ(AudioPlayer::instance.Get(), first);
    AudioPlayer* second = MakeHub({});
    EXPECT_EQ(AudioPlayer::instance.Get(), second);
}

TEST_F(AudioFixture, GroupsPlayTheirClipOnceOnTheirSource) {
    AudioPlayer* hub = MakeHub({});
    eng::GameObject* g = tw.Create("Group Sources");
    hub->ToolGun._source = Source(g);
    hub->ToolGun._impact = MakeClip("impact", 1);
    hub->ToolGun._startShoot = MakeClip("start", 1);
    hub->Weapons._source = Source(g);
    hub->Weapons._switchWeaponSimple = MakeClip("switch", 1);
    hub->Props._source = Source(g);
    hub->Props._createProp = MakeClip("prop", 1);

    hub->ToolGun.PlayStartShoot();
    hub->ToolGun.PlayImpact();
    hub->Weapons.PlaySwitchWeaponSimple();
    hub->Props.PlayCreateProp();
    hub->PlaySFX(MakeClip("sfx", 1));
    // Five calls give five voices. The clips last 1 s and no step is taken in this test, so none
    // can end before the last count.
    EXPECT_EQ(Voices(), 5);
    EXPECT_FALSE(hub->ToolGun._source->IsPlaying());  // one-shots leave the main clip alone

    // A group without its source or clip is silent, not a crash.
    hub->Props._source = nullptr;
    hub->Props.PlayCreateProp();
    hub->Weapons._switchWeaponSimple = nullptr;
    hub->Weapons.PlaySwitchWeaponSimple();
    // The count is unchanged, so neither the missing source nor the missing clip started a voice.
    EXPECT_EQ(Voices(), 5);
}

TEST_F(AudioFixture, LoopStartsOnceAndStops) {
    AudioPlayer* hub = MakeHub({});
    eng::AudioSource* loop = Source(tw.Create("Loop"));
    loop->clip = MakeClip("beam", 1);
    loop->loop = true;
    hub->ToolGun._loopSource = loop;

    hub->ToolGun.PlayLoop();
    // 20 steps of 0.01 s put the beam about 0.2 s into its 1 s clip, clear of both ends.
    tw.Step(20, 0.01f);
    float t = loop->PlaybackTime();
    EXPECT_GT(t, 0.1f);
    hub->ToolGun.PlayLoop();  // already playing: not restarted
    // A restart would have put the playback time back to 0.
    EXPECT_FLOAT_EQ(loop->PlaybackTime(), t);
    hub->ToolGun.StopLoop();
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(AudioFixture, SceneFileFillsTheGroupsAndRejectsUnknownKeys) {
    tw.LoadSceneText(R"({"objects": [
      {"id": "hub", "name": "Hub", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "AudioPlayer", "_musicSource": {"ref": "hub"}, "_musicLoop": {"_clips": []},
         "ToolGun": {"_source": {"ref": "hub"}, "_loopSource": {"ref": "hub"}},
         "Weapons": {"_source": {"ref": "hub"}}, "Props": {"_source": {"ref": "hub"}}}]}]})");
    auto* hub = tw.FindInScene("Hub")->GetComponent<AudioPlayer>();
    ASSERT_NE(hub, nullptr);
    // The scene text refers to the object "hub", while the fields hold its AudioSource component,
    // so this also checks that a reference finds the right component.
    eng::AudioSource* src = hub->gameObject().GetComponent<eng::AudioSource>();
    EXPECT_EQ(hub->ToolGun._loopSource.Get(), src);
    EXPECT_EQ(hub->Props._source.Get(), src);

    // The key differs from the real field _createProp by one letter. Its value is null, so the
    // error has to come from the key itself.
    EXPECT_THROW(tw.LoadSceneText(R"({"objects": [{"name": "Bad", "components": [
        {"type": "AudioPlayer", "Props": {"_createProps": null}}]}]})", "bad.json"),
                 eng::SceneError);
}

struct StepFixture : AudioFixture {
    StepAudioPlayer* steps = nullptr;
    StepFixture() {
        eng::GameObject* g = tw.Create("Feet");
        g->SetActive(false);
        // The source is added before the step player and the object is still inactive, so the
        // player finds it on activation.
        Source(g);
        steps = g->AddComponent<StepAudioPlayer>();
        // At 2 s each, the clips outlast the half second that the test steps through, so the voice
        // count equals the number of steps that sounded.
        steps->_stepSound = {MakeClip("s1", 2), MakeClip("s2", 2), MakeClip("s3", 2)};
        g->SetActive(true);
    }
};

TEST_F(StepFixture, StepsSoundAtMostEveryHalfSecond) {
    steps->Play();
    EXPECT_EQ(Voices(), 1);
    tw.StepSeconds(0.25f, 0.05f);
    steps->Play();  // within the cooldown
    EXPECT_EQ(Voices(), 1);
    tw.StepSeconds(0.2f, 0.05f);  // 0.45 s after the first step
    // Refused calls must not start the cooldown again; if they did, the call at 0.5 s would be
    // refused as well.
    steps->Play();
    EXPECT_EQ(Voices(), 1);
    tw.StepSeconds(0.05f, 0.05f);  // 0.5 s: the cooldown is over
    steps->Play();
    EXPECT_EQ(Voices(), 2);
}

TEST_F(StepFixture, NoClipsOrNoSourceIsSilent) {
    steps->_stepSound.clear();
    steps->Play();
    EXPECT_EQ(Voices(), 0);
    EXPECT_FLOAT_EQ(steps->_cooldown, 1);  // the cooldown still runs

    eng::GameObject* g = tw.Create("No Source");
    // This object is active, so the missing source is reported as soon as the component is added,
    // before any step.
    auto* bare = g->AddComponent<StepAudioPlayer>();
    EXPECT_TRUE(eng::Log::Contains("no audio source"));
    // With a clip in place, only the missing source can explain the silence.
    bare->_stepSound = {MakeClip("s", 1)};
    bare->Play();
    EXPECT_EQ(Voices(), 0);
}

}  // namespace
