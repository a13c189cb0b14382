/*
 * Decodes WAV bytes into interleaved float samples and keeps one shared clip per asset path. Load
 * looks in the cache, then reads and parses the file, and stores the clip only when both succeed.
 * Scene loading goes through Load and turns its null into a SettingError, while saving writes just
 * the path. The cache has no lock, so its users must not run at the same time.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {
// Reads four bytes, lowest first, whatever the machine's byte order: 44 AC 00 00 in hex gives
// 44100. The uint8_t casts keep bytes above 127 from turning negative. The caller must make sure
// that p + 3 is inside the string.
uint32_t U32(const std::string& b, size_t p) {
    return uint32_t(uint8_t(b[p])) | (uint32_t(uint8_t(b[p + 1])) << 8) | (uint32_t(uint8_t(b[p + 2])) << 16) |
           (uint32_t(uint8_t(b[p + 3])) << 24);
}
uint16_t U16(const std::string& b, size_t p) { return uint16_t(uint8_t(b[p]) | (uint8_t(b[p + 1]) << 8)); }

// Holds shared pointers, so a loaded clip stays in memory until ClearCache even when no source
// uses it.
std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>>& Cache() {
    static std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> c;
    return c;
}
}  // namespace

// Walks the chunks and returns at the first data chunk, skipping ids it does not know. Output
// fields are written only after every check has passed, so a failure leaves them as they were.
bool AudioClip::ParseWav(const std::string& b, AudioClip& out, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return false;
    }
    size_t p = 12;
    bool haveFmt = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    while (p + 8 <= b.size()) {
        std::string id = b.substr(p, 4);
        uint32_t len = U32(b, p + 4);
        size_t body = p + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // adding a huge len to body could on a 32-bit size_t.
        if (len > b.size() - body) {
            if (id != "data") {
                error = "chunk '" + id + "' runs past the end of the file";
                return false;
            }
            len = static_cast<uint32_t>(b.size() - body);  // a cut-short data chunk plays what is there
        }
        if (id == "fmt ") {
            if (len < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            if (format == 0xFFFE && len >= 26) format = U16(b, body + 24);  // extensible: the sub-format
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                error = "the data comes before the format";
                return false;
            }
            if (channels < 1 || channels > 2) {
                error = "only mono and stereo are played, not " + std::to_string(channels) + " channels";
                return false;
            }
            if (rate < 1000 || rate > 192000) {
                error = "unsupported sample rate " + std::to_string(rate);
                return false;
            }
            // Only these depths go on, so bytesPer below is 1 to 4 and never zero.
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24);
            bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) {
                error = "unsupported sample format (" + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
                return false;
            }
            size_t bytesPer = bits / 8;
            size_t count = len / bytesPer;
            // Drops a partial frame at the end: 11 bytes of 16-bit stereo give 5 samples, cut to
            // 4, which is 2 whole frames.
            count -= count % channels;
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                size_t q = body + i * bytesPer;
                float v = 0;
                if (flt) {
                    uint32_t u = U32(b, q);
                    std::memcpy(&v, &u, 4);
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255
                    // about 0.992.
                    v = (static_cast<float>(uint8_t(b[q])) - 128.0f) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<float>(static_cast<int16_t>(U16(b, q))) / 32768.0f;
                } else {
                    // Puts the three bytes at the top of 32 bits so that shifting back down
                    // carries the sign: FF FF FF becomes -1, not 16777215.
                    int32_t s = int32_t(uint32_t(uint8_t(b[q])) << 8 | uint32_t(uint8_t(b[q + 1])) << 16 |
                                        uint32_t(uint8_t(b[q + 2])) << 24) >> 8;
                    v = static_cast<float>(s) / 8388608.0f;
                }
                out.samples[i] = v;
            }
            out.channels = channels;
            out.frequency = static_cast<int>(rate);
            return true;
        }
        // Chunks are padded to an even length that len does not count: a body at 20 with 5 bytes
        // puts the next chunk at 26.
        p = body + len + (len & 1);
    }
    error = haveFmt ? "no sound data" : "no format chunk";
    return false;
}

// The cache compares the path text as given, so two spellings of one file load twice. Failures are
// not remembered, and the next call tries the file again.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& rel) {
    for (auto& [p, c] : Cache())
        if (p == rel) return c;
    std::string bytes;
    std::string full = Paths::AssetPath(rel);
    if (!Paths::ReadFile(full, bytes)) {
        Log::Error("Sound {} could not be read", full);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    std::string err;
    if (!ParseWav(bytes, *clip, err)) {
        Log::Error("Sound {} is not playable: {}", full, err);
        return nullptr;
    }
    clip->_path = rel;
    clip->SetName(rel);
    Cache().emplace_back(rel, clip);
    return clip;
}

// Clips still held elsewhere live on, but a later Load of the same path makes a separate clip.
void AudioClip::ClearCache() { Cache().clear(); }

// The clip gets no path and does not enter the cache, so it cannot be saved by reference.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int ch, int freq, std::vector<float> s) {
    auto c = std::make_shared<AudioClip>();
    c->SetName(std::move(name));
    c->channels = ch;
    c->frequency = freq;
    c->samples = std::move(s);
    return c;
}

void Serde<std::shared_ptr<AudioClip>, void>::Read(const Json& j, std::shared_ptr<AudioClip>& m, LoadContext&) {
    // Cleared first, so a null value or a thrown error leaves no earlier sound behind.
    m.reset();
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
        ThrowSetting("a sound ({\"asset\": \"sounds/name.wav\"})", j);
    std::string path = j["asset"].get<std::string>();
    m = AudioClip::Load(path);
    if (!m) throw SettingError("sound '" + path + "' could not be loaded");
}

Json Serde<std::shared_ptr<AudioClip>, void>::Write(const std::shared_ptr<AudioClip>& m, SaveContext&) {
    // A clip made in code is written as null, and reads back as no sound.
    if (!m || m->Path().empty()) return nullptr;
    return Json{{"asset", m->Path()}};
}

}  // namespace eng
