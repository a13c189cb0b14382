/*
 * Turns one shared 64-bit state into numbers, points and directions. Every draw goes through
 * NextU64, so the same seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
// The state only moves by a fixed odd step, so it passes through all 2^64 values before repeating;
// the mixing works on a copy.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) { g_state = seed; }
uint64_t Random::NextU64() { return SplitMix(g_state); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}
float Random::Range(float min, float max) { return min + (max - min) * Value(); }
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can overflow an int. Range(3, 6) has span 3 and gives 3, 4
    // or 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}
Vector3 Random::InsideUnitSphere() {
    while (true) {
        Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (SqrMagnitude(v) <= 1.0f) return v;
    }
}
Vector2 Random::InsideUnitCircle() {
    while (true) {
        Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}
Vector3 Random::OnUnitSphere() {
    while (true) {
        Vector3 v = InsideUnitSphere();
        float m = Magnitude(v);
        // Dividing by a tiny length would magnify rounding errors, so such points are drawn again.
        if (m > 1e-3f) return v / m;
    }
}
Quaternion Random::RotationUniform() { return LookRotation(OnUnitSphere(), OnUnitSphere()); }

}  // namespace eng
