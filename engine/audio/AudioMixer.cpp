/*
 * Plays clips through a fixed table of voices and sums them into interleaved stereo floats. Play
 * fills a slot and returns its index with a generation; calls taking such an id resolve it through
 * Find, so an id whose voice has ended or been replaced is simply ignored. Positions move in
 * either Mix or Advance, both through Step, which decides between wrapping and ending. The public
 * methods take _lock themselves, while Find and Step expect the caller to hold it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

namespace {
// Whatever a caller passes, a voice only ever holds values the mix can step with: NaN and
// negatives are silence or standing still, and the speed has a ceiling.
constexpr float kMaxPitch = 16.0f;
// NaN fails the comparison and becomes 0, while 20 or infinity becomes 16.
float SafePitch(float p) { return p > 0 ? std::min(p, kMaxPitch) : 0.0f; }
// There is no upper limit here: a volume of 2 passes, and Mix clamps the finished sum instead.
float SafeVolume(float v) { return v > 0 && std::isfinite(v) ? v : 0.0f; }
}  // namespace

// Call with _lock held, and drop the pointer before releasing it, since Play may reuse the slot. A
// default id has index UINT32_MAX and fails the range check; an id from an earlier use of the slot
// fails on generation.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id.index >= _voices.size()) return nullptr;
    Voice& v = _voices[id.index];
    return v.generation == id.generation && v.active ? &v : nullptr;
}
const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

VoiceId Mixer::Play(std::shared_ptr<AudioClip> clip, uint32_t owner, float volume, float pitch, bool loop, float startTime) {
    if (!clip || clip->FrameCount() == 0 || clip->frequency <= 0) return {};
    std::lock_guard<std::mutex> g(_lock);
    int pick = -1;
    for (int i = 0; i < kVoices; ++i)
        if (!_voices[static_cast<size_t>(i)].active) {
            pick = i;
            break;
        }
    // With no free slot, the quietest non-looping voice gives way, paused ones included. On a tie
    // the lowest slot goes: volumes 0.5, 0.2, 0.2 pick slot 1. If all voices loop, nothing is
    // replaced.
    if (pick < 0) {
        float quietest = 1e9f;
        for (int i = 0; i < kVoices; ++i) {
            const Voice& v = _voices[static_cast<size_t>(i)];
            if (!v.loop && v.volume < quietest) {
                quietest = v.volume;
                pick = i;
            }
        }
        if (pick < 0) return {};
    }
    Voice& v = _voices[static_cast<size_t>(pick)];
    std::shared_ptr<AudioClip> old = std::move(v.clip);  // freed outside the device's reach below
    v.clip = std::move(clip);
    // A start at or past the end plays the last frame (or wraps when looping): never beyond the samples.
    const double frames = static_cast<double>(v.clip->FrameCount());
    double start = std::isfinite(startTime) && startTime > 0 ? static_cast<double>(startTime) * v.clip->frequency : 0.0;
    // With 1000 frames, a start at frame 2500 becomes 500 when looping and 999 otherwise, so Mix
    // can index the samples from the first output frame.
    if (start >= frames) start = loop ? std::fmod(start, frames) : frames - 1;
    v.position = start;
    v.volume = SafeVolume(volume);
    v.pitch = SafePitch(pitch);
    v.loop = loop;
    v.paused = false;
    v.fresh = true;
    v.started = clock ? clock() : 0.0;
    v.owner = owner;
    v.active = true;
    // Cuts off ids handed out for the slot's previous voice, so their holders can't stop or change
    // the new one.
    ++v.generation;
    return {static_cast<uint32_t>(pick), v.generation};
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> g(_lock);
    // Only the flag changes; the slot keeps its clip until Play reuses it.
    if (Voice* v = Find(id)) v->active = false;
}

void Mixer::StopOwner(uint32_t owner) {
    std::lock_guard<std::mutex> g(_lock);
    for (Voice& v : _voices)
        if (v.active && v.owner == owner) v.active = false;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard<std::mutex> g(_lock);
    const Voice* v = Find(id);
    return v && !v->paused;
}

float Mixer::Time(VoiceId id) const {
    std::lock_guard<std::mutex> g(_lock);
    const Voice* v = Find(id);
    // Position counts clip frames, so pitch plays no part here: frame 22050 of a 44100 Hz clip is
    // 0.5 s.
    return v ? static_cast<float>(v->position / v->clip->frequency) : 0.0f;
}

void Mixer::Set(VoiceId id, float volume, float pitch, bool loop) {
    std::lock_guard<std::mutex> g(_lock);
    if (Voice* v = Find(id)) {
        v->volume = SafeVolume(volume);
        v->pitch = SafePitch(pitch);
        v->loop = loop;
    }
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard<std::mutex> g(_lock);
    if (Voice* v = Find(id)) v->paused = paused;
}

int Mixer::ActiveVoices() const {
    std::lock_guard<std::mutex> g(_lock);
    int n = 0;
    for (const Voice& v : _voices) n += v.active ? 1 : 0;
    return n;
}

// Moves a voice and reports whether it goes on; the caller clears `active` on false. In a clip of
// 1000 frames, 990 plus 25 wraps to 15 when looping and ends the voice otherwise. Afterwards a
// continuing voice is below the clip's length, which Mix relies on for indexing.
bool Mixer::Step(Voice& v, double frames) {
    v.position += frames;
    double len = v.clip->FrameCount();
    if (v.position < len) return true;
    if (v.loop && len > 0 && std::isfinite(v.position)) {
        v.position = std::fmod(v.position, len);
        return true;
    }
    return false;
}

void Mixer::Advance(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;  // time never runs a voice backwards
    std::lock_guard<std::mutex> g(_lock);
    double now = clock ? clock() : 0.0;
    for (Voice& v : _voices) {
        if (!v.active || v.paused) continue;
        double dt = seconds;
        if (v.fresh) {
            // A voice started at clock 10.00 moves by 0 if `now` is still 10.00, and by 0.016 if
            // `now` is 10.016 and the frame that long. The clamp keeps the first step within one
            // frame.
            dt = std::clamp(now - v.started, 0.0, seconds);
            v.fresh = false;
        }
        if (!Step(v, dt * v.clip->frequency * v.pitch)) v.active = false;
    }
}

void Mixer::Mix(float* out, int frames, int rate) {
    if (frames <= 0) return;
    // Voices are added onto the buffer, so it must start at zero; clearing before the rate check
    // also leaves silence when that check returns.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (rate <= 0) return;
    std::lock_guard<std::mutex> g(_lock);
    for (Voice& v : _voices) {
        if (!v.active || v.paused) continue;
        v.fresh = false;
        const AudioClip& c = *v.clip;
        int n = c.FrameCount();
        // Clip frames per output frame: a 44100 Hz clip at 48000 Hz and pitch 1 steps by 0.91875.
        double stepFrames = static_cast<double>(c.frequency) / rate * v.pitch;
        float vol = v.volume * SafeVolume(masterVolume);
        for (int f = 0; f < frames; ++f) {
            int i0 = static_cast<int>(v.position);
            float t = static_cast<float>(v.position - i0);
            // Position 10.25 blends 75% of frame 10 with 25% of frame 11. The last frame has no
            // successor, so a loop blends into frame 0 and a one-time sound holds its last frame.
            int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
            float l, r;
            if (c.channels == 2) {
                l = c.samples[static_cast<size_t>(i0) * 2] * (1 - t) + c.samples[static_cast<size_t>(i1) * 2] * t;
                r = c.samples[static_cast<size_t>(i0) * 2 + 1] * (1 - t) + c.samples[static_cast<size_t>(i1) * 2 + 1] * t;
            } else {
                l = r = c.samples[static_cast<size_t>(i0)] * (1 - t) + c.samples[static_cast<size_t>(i1)] * t;
            }
            out[f * 2] += l * vol;
            out[f * 2 + 1] += r * vol;
            if (!Step(v, stepFrames)) {
                v.active = false;
                break;
            }
        }
    }
    // Clamping waits until every voice is added: three at 0.5 give 1.5, which becomes 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng::audio
