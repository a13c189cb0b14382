#pragma once
// A sound loaded from a WAV file under assets/ (8/16/24-bit PCM or 32-bit float, mono or stereo,
// any rate), decoded once to float frames and shared by every source that names the same path.
// Scene files name clips as {"asset": "sounds/step1.wav"}.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Serde.h"

namespace eng {

class AudioClip : public Object {
public:
    static constexpr std::string_view TypeName = "AudioClip";
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved, -1..1

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Length() const { return frequency > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(frequency) : 0; }
    const std::string& Path() const { return _path; }

    // Parses WAV bytes; false with a reason on anything it cannot play.
    static bool ParseWav(const std::string& bytes, AudioClip& out, std::string& error);
    // Loads (once) from the asset folder; null and an error line when the file is missing or bad.
    static std::shared_ptr<AudioClip> Load(const std::string& relativePath);
    static void ClearCache();
    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

private:
    std::string _path;
};

template <>
struct Serde<std::shared_ptr<AudioClip>, void> {
    static void Read(const Json& j, std::shared_ptr<AudioClip>& m, LoadContext&);
    static Json Write(const std::shared_ptr<AudioClip>& m, SaveContext&);
    static void Copy(const std::shared_ptr<AudioClip>& s, std::shared_ptr<AudioClip>& d, CopyContext&) { d = s; }
};

}  // namespace eng
