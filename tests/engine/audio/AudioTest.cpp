// Audio headless: WAV files decode (and bad ones are refused with a reason), the silent driver
// moves play positions with the frame clock so IsPlaying ends when the sound would, and the
// mixer applies volume, pitch and resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Builds small WAV files in memory to test AudioClip::ParseWav, then plays a constant-level clip
// through AudioSource and through bare audio::Mixer objects. RegisterAudioComponents is handed
// over during static initialization, so the audio component types are known before a test body
// runs. In the source tests the voices move only as tw.Step advances frames, which makes their end
// a matter of counting frames; the mixer tests drive Mix and Advance themselves.
static bool registered = (testing_support::AddRegistrar(&RegisterAudioComponents), true);

// A RIFF/WAVE file around raw sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                bool withFmt = true) {
    // Copies the value's bytes in host order, which matches the little-endian fields of RIFF on a
    // little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 16 is the size of the fields that follow it: 2+2+4+4+2+2 bytes. Byte rate and block size
    // are derived, so 16-bit stereo at 44100 Hz gives 176400 and 4.
    std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
                      u32(rate * channels * bits / 8) + u16(static_cast<uint16_t>(channels * bits / 8)) + u16(bits);
    // Without the fmt chunk, the data chunk comes straight after WAVE, which is the order error
    // the "no fmt" case needs.
    std::string body = "WAVE" + (withFmt ? fmt : "") + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Name T at the call: deduced from plain literals it would be int, and every sample would take
// four bytes.
template <class T>
std::string Bytes(std::initializer_list<T> v) {
    std::string s;
    for (T x : v) s.append(reinterpret_cast<const char*>(&x), sizeof(T));
    return s;
}

TEST(Wav, DecodesEveryPlayableSampleFormat) {
    struct Case {
        const char* name;
        std::string file;
        int channels;
        std::vector<float> expect;
    };
    // The explicit lengths keep the zero bytes; built from the pointer alone, each string would be
    // empty. Little-endian 00 00 40 is 0x400000, and divided by 0x800000 that is 0.5.
    std::string s24 = std::string("\x00\x00\x40", 3) + std::string("\x00\x00\xC0", 3);  // +0.5, -0.5
    // Signed samples are scaled by their negative limit, so 16384 / 32768 is 0.5 and -32768 is
    // exactly -1. 8-bit samples are unsigned around 128, so 255 becomes 127/128 and 0 becomes -1.
    Case cases[] = {
        {"pcm16 mono", Wav(1, 1, 22050, 16, Bytes<int16_t>({16384, -32768})), 1, {0.5f, -1.0f}},
        {"pcm8", Wav(1, 1, 8000, 8, Bytes<uint8_t>({128, 255, 0})), 1, {0.0f, 127 / 128.0f, -1.0f}},
        {"pcm16 stereo", Wav(1, 2, 44100, 16, Bytes<int16_t>({16384, -16384})), 2, {0.5f, -0.5f}},
        {"pcm24", Wav(1, 1, 48000, 24, s24), 1, {0.5f, -0.5f}},
        {"float32", Wav(3, 1, 48000, 32, Bytes<float>({0.25f, -0.75f})), 1, {0.25f, -0.75f}},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string err;
        ASSERT_TRUE(AudioClip::ParseWav(c.file, clip, err)) << c.name << ": " << err;
        EXPECT_EQ(clip.channels, c.channels) << c.name;
        // Fatal on a mismatch, because the loop below indexes both vectors by the expected size.
        ASSERT_EQ(clip.samples.size(), c.expect.size()) << c.name;
        for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_NEAR(clip.samples[i], c.expect[i], 1e-4f) << c.name;
    }
}

TEST(Wav, RefusesWhatItCannotPlay) {
    std::string pcm = Bytes<int16_t>({1, 2});
    // 24 bytes hold the 12-byte RIFF header, the 8-byte chunk header and 4 of the 16 format bytes
    // the chunk announces.
    std::string truncatedFmt = Wav(1, 1, 22050, 16, pcm).substr(0, 24);
    struct Case {
        const char* name;
        std::string file;
        const char* expect;
    } cases[] = {
        {"not riff", "hello world, not a sound", "not a WAV"},
        {"no fmt", Wav(1, 1, 22050, 16, pcm, false), "before the format"},
        {"six channels", Wav(1, 6, 22050, 16, pcm), "channels"},
        {"adpcm", Wav(2, 1, 22050, 4, pcm), "unsupported sample format"},
        {"silly rate", Wav(1, 1, 5, 16, pcm), "sample rate"},
        {"cut in fmt", truncatedFmt, "past the end"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string err;
        EXPECT_FALSE(AudioClip::ParseWav(c.file, clip, err)) << c.name;
        // Matching part of the message proves the file was refused for the intended reason and not
        // by some other check.
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << ": " << err;
    }
}

TEST(Wav, ShippedSoundsLoadOnceAndShare) {
    testing_support::TestWorld tw;
    for (const char* name : {"sounds/toolgun_shoot.wav", "sounds/toolgun_impact.wav", "sounds/toolgun_loop.wav",
                             "sounds/weapon_switch.wav", "sounds/prop_create.wav", "sounds/step1.wav",
                             "sounds/step2.wav", "sounds/step3.wav"}) {
        auto clip = AudioClip::Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.05f) << name;
        EXPECT_LT(clip->Length(), 1.0f) << name;
        // Compares the handles, not the samples: a second load while the first is held must return
        // the same clip.
        EXPECT_EQ(clip, AudioClip::Load(name));
    }
    // A direct load of a missing file returns null and logs the path, whereas a scene naming one
    // fails with SceneError.
    EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
    EXPECT_TRUE(eng::Log::Contains("sounds/missing.wav"));
}

class AudioPlayback : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    // Must stay declared after tw, since members initialize in declaration order and this one
    // calls into tw.
    AudioModule* audio = tw.engine().AddModule<AudioModule>(false);
    // A one-second mono clip at 1 kHz of a constant level.
    std::shared_ptr<AudioClip> second = AudioClip::Create("second", 1, 1000, std::vector<float>(1000, 0.5f));

    AudioSource* MakeSource(bool playOnAwake = false) {
        GameObject* g = tw.Create("Speaker");
        // Inactive while it is set up, so that enabling it finds the clip and playOnAwake already
        // in place.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->clip = second;
        s->playOnAwake = playOnAwake;
        g->SetActive(true);
        return s;
    }
};

TEST_F(AudioPlayback, IsPlayingEndsWhenTheClipWould) {
    struct Case {
        float pitch;
        int framesPlaying;  // at 60 frames per second
    } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
    // The frame count is 60 × 1 s / pitch. Checking one frame before and then on that frame pins
    // the end to a single frame.
    for (const Case& c : cases) {
        AudioSource* s = MakeSource();
        s->pitch = c.pitch;
        s->Play();
        tw.Step(c.framesPlaying - 1);
        EXPECT_TRUE(s->IsPlaying()) << "pitch " << c.pitch;
        tw.Step(1);
        EXPECT_FALSE(s->IsPlaying()) << "pitch " << c.pitch;
        Destroy(&s->gameObject());
        tw.Step();
    }
}

TEST_F(AudioPlayback, LoopStopPauseAndPitchChangedWhilePlaying) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    tw.Step(150);
    EXPECT_TRUE(s->IsPlaying()) << "a loop keeps going";
    // 150 frames are 2.5 s, less two full loops of the one-second clip. The tolerance is slightly
    // over one frame (0.0167 s).
    EXPECT_NEAR(s->PlaybackTime(), 149.0f / 60.0f - 2.0f, 0.02f);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    float t = s->PlaybackTime();
    tw.Step(30);
    EXPECT_FLOAT_EQ(s->PlaybackTime(), t) << "paused sounds hold their place";
    s->UnPause();
    s->loop = false;
    s->pitch = 4;  // taken on at the next frame
    // From about 0.48 s, 15 frames at pitch 4 cover up to a full second and pass the end; at pitch
    // 1 they would reach only about 0.73 s.
    tw.Step(15);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioPlayback, PlayOnEnableAndDisableStopsEverything) {
    AudioSource* s = MakeSource(true);
    // No frame has been stepped: the sound starts inside the SetActive call in MakeSource.
    EXPECT_TRUE(s->IsPlaying());
    s->PlayOneShot(second, 0.5f);
    s->PlayOneShot(second);
    // The main clip and two one-shots: a one-shot adds a voice and replaces none.
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 3);
    s->Stop();
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 2) << "one-shots are not the main clip";
    s->gameObject().SetActive(false);
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 0);
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->IsPlaying()) << "plays again on each enable";
}

TEST_F(AudioPlayback, MixerAppliesVolumeAndResamples) {
    audio::Mixer m;
    // 500 Hz clip of 0.5 mixed at 1 kHz: lasts twice the frames, scaled by the volume.
    auto clip = AudioClip::Create("half", 1, 500, std::vector<float>(50, 0.5f));
    audio::VoiceId v = m.Play(clip, 1, 0.5f, 1.0f, false);
    // Interleaved stereo, two floats per frame. 120 frames leave 20 of silence after the 50
    // samples, which last 0.1 s or 100 output frames.
    std::vector<float> out(2 * 120);
    m.Mix(out.data(), 120, 1000);
    EXPECT_NEAR(out[0], 0.25f, 1e-5f);
    EXPECT_NEAR(out[1], 0.25f, 1e-5f) << "mono goes to both sides";
    // Frames 98 and 101 straddle the end at 100 without depending on how the boundary frame itself
    // is resampled.
    EXPECT_NEAR(out[2 * 98], 0.25f, 1e-5f);
    EXPECT_EQ(out[2 * 101], 0.0f) << "ended after 100 output frames";
    EXPECT_FALSE(m.IsPlaying(v));
    // Loud voices together are clipped, not wrapped.
    for (int i = 0; i < 4; ++i) m.Play(clip, 2, 1.0f, 1.0f, true);
    // Four voices of 0.5 at full volume sum to 2.0 and must come out as 1.0. The first voice has
    // ended and adds nothing.
    m.Mix(out.data(), 10, 1000);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST_F(AudioPlayback, OutOfRangePitchVolumeAndStartNeverLeaveTheSamples) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float pitch, volume, start;
    } cases[] = {
        {"pitch inf", inf, 1, 0},   {"pitch 1e30", 1e30f, 1, 0}, {"pitch nan", nan, 1, 0},
        {"pitch -inf", -inf, 1, 0}, {"volume nan", 1, nan, 0},   {"volume inf", 1, inf, 0},
        {"start at end", 1, 1, 1},  {"start past end", 1, 1, 7.5f}, {"start inf", 1, 1, inf},
        {"start nan", 1, 1, nan},   {"start -1", 1, 1, -1},
    };
    std::vector<float> out(2 * 512);
    for (const Case& c : cases) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loop ? " looping" : ""));
            audio::Mixer m;
            audio::VoiceId v = m.Play(second, 1, c.volume, c.pitch, loop, c.start);
            ASSERT_TRUE(v.Valid());
            // Four blocks of 512 frames at 1 kHz are over two seconds, so at normal pitch the
            // one-second clip runs past its end, or wraps when looping.
            for (int block = 0; block < 4; ++block) {
                m.Mix(out.data(), 512, 1000);
                m.Advance(1.0 / 60);
                for (float x : out) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.0f) << x;
                float t = m.Time(v);
                ASSERT_TRUE(std::isfinite(t) && t >= 0 && t <= second->Length()) << t;
                // Applies the same values again through Set, so changing a running voice is held
                // to the same limits as starting one.
                m.Set(v, c.volume, c.pitch, loop);
            }
            // NaN compares false here, so the "start nan" case is held only to the range checks
            // above.
            if (!loop && c.start >= 1) {
                EXPECT_FALSE(m.IsPlaying(v)) << "a start at the end ends at once";
            }
        }
    }
    // A looping start past the end wraps into the clip.
    audio::Mixer m;
    // 2.25 s less two whole lengths of the clip leaves 0.25 s, read before anything is mixed.
    audio::VoiceId v = m.Play(second, 1, 1, 1, true, 2.25f);
    EXPECT_NEAR(m.Time(v), 0.25f, 1e-4f);
    // A clip without a rate, and a device asking for a rate of 0, play nothing rather than divide by it.
    EXPECT_FALSE(m.Play(AudioClip::Create("norate", 1, 0, std::vector<float>(10, 0.5f)), 1, 1, 1, false).Valid());
    m.Mix(out.data(), 512, 0);
    // The looping voice from above is still active at 0.5, so a zero shows that silence was
    // written over the buffer's earlier contents.
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioPlayback, SceneFilesNameClipsByPath) {
    tw.LoadSceneText(R"({"objects": [{"name": "Steps", "components": [
        {"type": "AudioSource", "clip": {"asset": "sounds/step1.wav"}, "playOnAwake": false, "volume": 0.7}]}]})");
    auto* s = tw.FindInScene("Steps")->GetComponent<AudioSource>();
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->Path(), "sounds/step1.wav");
    EXPECT_FALSE(s->IsPlaying());
    // Caught by hand because the message is checked too; FAIL keeps a load that wrongly succeeds
    // from passing unnoticed.
    try {
        tw.LoadSceneText(R"({"objects": [{"name": "Bad", "components": [
            {"type": "AudioSource", "clip": {"asset": "sounds/nope.wav"}}]}]})");
        FAIL() << "a missing sound must fail the load";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/nope.wav"), std::string::npos) << e.what();
    }
    // A pitch a float can't hold would read as infinity: refused at load, naming the setting.
    try {
        // 1e39 fits a double but exceeds the largest float, about 3.4e38.
        tw.LoadSceneText(R"({"objects": [{"name": "Loud", "components": [
            {"type": "AudioSource", "playOnAwake": false, "pitch": 1e39}]}]})");
        FAIL() << "a pitch of 1e39 must fail the load";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("pitch"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in range"), std::string::npos) << e.what();
    }
}

}  // namespace
