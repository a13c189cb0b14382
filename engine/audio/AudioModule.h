#pragma once
// The audio module: the mixer, fed to an SDL2 audio device in a window, or a silent driver that
// still advances play positions with the frame's unscaled time (headless, tests, no device).
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioModule : public EngineModule {
public:
    // `useDevice`: try to open the SDL2 audio device; falls back to the silent driver.
    explicit AudioModule(bool useDevice = false);
    ~AudioModule() override;
    const char* ModuleName() const override { return "Audio"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;

    static AudioModule* Instance();
    audio::Mixer& GetMixer() { return _mixer; }
    bool HasDevice() const { return _device != 0; }
    void Update(float unscaledDelta);
    static void DeviceCallback(void* user, uint8_t* stream, int len);

private:
    bool OpenDevice();
    audio::Mixer _mixer;
    uint32_t _device = 0;
    int _rate = 48000;
    bool _wantDevice;
    bool _sdlInited = false;
};

void RegisterAudioComponents();

}  // namespace eng
