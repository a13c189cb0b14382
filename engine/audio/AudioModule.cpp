/*
 * Drives the mixer from one of two clocks: SDL's audio callback when a device is open, or the
 * frame loop when none is. Install publishes the instance, adds the per-frame Update step and then
 * tries the device. Update pushes source settings to the mixer in both cases, but advances
 * positions only without a device.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
AudioModule* g_audio = nullptr;
}  // namespace

// Runs on SDL's audio thread.
void AudioModule::DeviceCallback(void* user, uint8_t* stream, int len) {
    auto* self = static_cast<AudioModule*>(user);
    // A stereo frame is two floats, 8 bytes, so 4096 bytes are 512 frames.
    int frames = len / static_cast<int>(sizeof(float) * 2);
    self->_mixer.Mix(reinterpret_cast<float*>(stream), frames, self->_rate);
}

void RegisterAudioComponents() { TypeOf<AudioSource>(); }

AudioModule::AudioModule(bool useDevice) : _wantDevice(useDevice) {
    RegisterAudioComponents();
    _mixer.clock = [] { return Time::UnscaledTime(); };
}

AudioModule::~AudioModule() {
    // Closing the device ends the callbacks, which use _mixer, before the members are destroyed.
    if (_device) SDL_CloseAudioDevice(_device);
    if (_sdlInited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // A module installed later stays registered when this one goes.
    if (g_audio == this) g_audio = nullptr;
}

AudioModule* AudioModule::Instance() { return g_audio; }

void AudioModule::Install(Engine&) {
    g_audio = this;
    FrameLoop::InsertStep(phase::PostLateUpdate, {"AudioUpdate", [this] { Update(Time::UnscaledDeltaTime()); }}, "Render");
    if (_wantDevice && !OpenDevice()) Log::Info("Audio: no sound device, playing silently");
}

void AudioModule::BeforeWorldTeardown() {
    // Sources are about to go; nothing may keep sounding from them.
    if (_device) SDL_PauseAudioDevice(_device, 1);
}

bool AudioModule::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("Audio: {}", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even if opening
    // fails.
    _sdlInited = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = DeviceCallback;
    want.userdata = this;
    // Allowing no changes makes SDL convert to the hardware's format, so the callback can rely on
    // float stereo.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        Log::Info("Audio: {}", SDL_GetError());
        return false;
    }
    _rate = have.freq;
    // SDL opens devices paused; starting only now means _rate is set before the first Mix.
    SDL_PauseAudioDevice(_device, 0);
    Log::Info("Audio: {} Hz through {}", _rate, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

void AudioModule::Update(float dt) {
    // Syncing comes first so that changed pitch and loop settings already count in this frame's
    // Advance.
    for (AudioSource* s : AudioSource::All()) s->Sync();
    if (!_device) _mixer.Advance(dt);
}

}  // namespace eng
