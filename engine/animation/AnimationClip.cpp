/*
 * Converts clip tracks, events and root motion to and from JSON, checks that a clip's parts agree,
 * and samples it at a given time. The Read functions reject malformed input by throwing
 * SettingError, and Validate then ties each key list's size to Length and SampleRate. The samplers
 * rely on that: Locate turns a time into a key index and a fraction, and they index the lists
 * without a range check of their own on the first key. Unbounded times go through LocalTime or
 * RootDelta, which wrap or clamp them into the clip.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>

#include <fmt/format.h>

namespace eng {

namespace {
// Returns a reference into j, so j must outlive the result. A missing key and a j that is not an
// object give the same error.
const Json& Member(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw SettingError(std::string("needs '") + key + "'");
    return j[key];
}
std::string ReadName(const Json& j, const char* key) {
    const Json& v = Member(j, key);
    if (!v.is_string() || v.get<std::string>().empty()) throw SettingError(std::string("'") + key + "' must be a name");
    return v.get<std::string>();
}
// Rejects keys outside the list, so a misspelled optional key such as "yaw" is an error instead of
// being silently ignored.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed) {
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) throw SettingError("unknown key '" + k + "'");
    }
}
// Writes N consecutive floats from out on, so the caller must have room for them. It may have
// written some before a bad element throws.
template <int N>
void ReadFloats(const Json& v, float* out) {
    if (!v.is_array() || v.size() != N) throw SettingError(fmt::format("a key must be {} numbers", N));
    for (int i = 0; i < N; ++i) {
        if (!IsFloatNumber(v[static_cast<size_t>(i)])) throw SettingError("a key must hold numbers a float holds");
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
}
const Json& KeyArray(const Json& j, const char* key) {
    const Json& v = Member(j, key);
    if (!v.is_array() || v.empty()) throw SettingError(std::string("'") + key + "' must be a non-empty array");
    return v;
}
}  // namespace

void Serde<RotationTrack>::Read(const Json& j, RotationTrack& m, LoadContext&) {
    CheckKeys(j, {"Bone", "Keys"});
    // The name is read before the keys so that a later error can say which bone it concerns.
    m.bone = ReadName(j, "Bone");
    const Json& keys = KeyArray(j, "Keys");
    m.keys.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        float f[4];
        ReadFloats<4>(keys[i], f);
        Quaternion q = Quat(f[0], f[1], f[2], f[3]);
        // A quaternion this short has no usable direction to normalize, so it is refused rather
        // than turned into an arbitrary rotation.
        if (glm::length(q) < 1e-4f) throw SettingError("bone '" + m.bone + "': a zero rotation key");
        // Stored keys are unit length, which the blend in SampleRotation counts on. A key of [0,
        // 0, 0, 2] becomes [0, 0, 0, 1], so Write can give back other numbers than were read.
        m.keys[i] = glm::normalize(q);
    }
}
Json Serde<RotationTrack>::Write(const RotationTrack& m, SaveContext&) {
    Json keys = Json::array();
    for (const Quaternion& q : m.keys) keys.push_back({q.x, q.y, q.z, q.w});
    return Json{{"Bone", m.bone}, {"Keys", keys}};
}

void Serde<PositionTrack>::Read(const Json& j, PositionTrack& m, LoadContext&) {
    CheckKeys(j, {"Bone", "Keys"});
    m.bone = ReadName(j, "Bone");
    const Json& keys = KeyArray(j, "Keys");
    m.keys.resize(keys.size());
    // Fills x, y and z through a pointer to x, which needs the three floats of Vector3 to lie next
    // to each other.
    for (size_t i = 0; i < keys.size(); ++i) ReadFloats<3>(keys[i], &m.keys[i].x);
}
Json Serde<PositionTrack>::Write(const PositionTrack& m, SaveContext&) {
    Json keys = Json::array();
    for (const Vector3& p : m.keys) keys.push_back({p.x, p.y, p.z});
    return Json{{"Bone", m.bone}, {"Keys", keys}};
}

void Serde<CurveTrack>::Read(const Json& j, CurveTrack& m, LoadContext&) {
    CheckKeys(j, {"Name", "Keys"});
    m.name = ReadName(j, "Name");
    const Json& keys = KeyArray(j, "Keys");
    m.keys.resize(keys.size());
    // A curve key is a bare number, so it is wrapped in a one-element array to pass the same
    // checks as vector keys. The temporary lives until the call returns.
    for (size_t i = 0; i < keys.size(); ++i) ReadFloats<1>(Json::array({keys[i]}), &m.keys[i]);
}
Json Serde<CurveTrack>::Write(const CurveTrack& m, SaveContext&) { return Json{{"Name", m.name}, {"Keys", m.keys}}; }

void Serde<ClipEvent>::Read(const Json& j, ClipEvent& m, LoadContext&) {
    CheckKeys(j, {"Name", "Time"});
    m.name = ReadName(j, "Name");
    const Json& t = Member(j, "Time");
    if (!IsFloatNumber(t)) throw SettingError("event '" + m.name + "': 'Time' must be a number");
    m.time = t.get<float>();
}
Json Serde<ClipEvent>::Write(const ClipEvent& m, SaveContext&) { return Json{{"Name", m.name}, {"Time", m.time}}; }

void Serde<RootMotionTrack>::Read(const Json& j, RootMotionTrack& m, LoadContext&) {
    // Both keys here are optional, so unlike the other tracks there is no required Member() lookup
    // that would turn away a non-object.
    if (!j.is_object()) throw SettingError("root motion must be an object");
    CheckKeys(j, {"Positions", "Yaw"});
    // Clears what m held before, since a list absent from the JSON is not assigned below and would
    // otherwise keep its old keys.
    m = {};
    if (j.contains("Positions")) {
        const Json& keys = KeyArray(j, "Positions");
        m.positions.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) ReadFloats<3>(keys[i], &m.positions[i].x);
    }
    if (j.contains("Yaw")) {
        const Json& keys = KeyArray(j, "Yaw");
        m.yaw.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) ReadFloats<1>(Json::array({keys[i]}), &m.yaw[i]);
    }
}
Json Serde<RootMotionTrack>::Write(const RootMotionTrack& m, SaveContext&) {
    Json j = Json::object();
    // Empty lists are left out because Read refuses an empty array; absence is how "no keys" is
    // stored.
    if (!m.positions.empty()) {
        Json a = Json::array();
        for (const Vector3& p : m.positions) a.push_back({p.x, p.y, p.z});
        j["Positions"] = a;
    }
    if (!m.yaw.empty()) j["Yaw"] = m.yaw;
    return j;
}

void AnimationClip::Describe(Schema<AnimationClip>& s) {
    s.Field("Length", &AnimationClip::Length, "seconds")
        .Field("Loop", &AnimationClip::Loop, "plays on past its end, wrapping")
        .Field("SampleRate", &AnimationClip::SampleRate, "samples per second of every key list")
        .Field("AverageSpeed", &AnimationClip::AverageSpeed, "horizontal root speed it was authored for, m/s")
        .Field("Rotations", &AnimationClip::Rotations, "local bone rotations")
        .Field("Positions", &AnimationClip::Positions, "local bone positions (the Hips)")
        .Field("RootMotion", &AnimationClip::RootMotion, "cumulative root position and yaw")
        .Field("Events", &AnimationClip::Events, "named events at times")
        .Field("Curves", &AnimationClip::Curves, "named float curves");
}

// Both ends of the clip carry a sample, hence the + 1: 1 s at 30 per second gives 31. Rounding
// keeps a product that lands just under a whole number from losing a sample.
int AnimationClip::SampleCount() const { return static_cast<int>(std::lround(Length * SampleRate)) + 1; }

void AnimationClip::Validate() const {
    // Written as a negated comparison so that NaN fails too; infinity needs the separate test.
    if (!(Length > 0) || !std::isfinite(Length)) throw SettingError("'Length' must be above 0");
    if (!(SampleRate > 0) || SampleRate > 1000) throw SettingError("'SampleRate' must be in (0, 1000]");
    // Checked before SampleCount(), whose int would wrap and let a short key list through.
    constexpr double kMaxSamples = 1e6;
    if (static_cast<double>(Length) * SampleRate > kMaxSamples)
        throw SettingError(fmt::format("'Length' × 'SampleRate' is {} samples; at most {} are read",
                                       static_cast<double>(Length) * SampleRate, kMaxSamples));
    const size_t n = static_cast<size_t>(SampleCount());
    // Compares one list with n and throws at the first mismatch, naming the list.
    auto check = [&](size_t count, const std::string& what) {
        if (count != n)
            throw SettingError(fmt::format("{} has {} keys; Length × SampleRate + 1 is {}", what, count, n));
    };
    for (const auto& t : Rotations) check(t.keys.size(), "rotations of '" + t.bone + "'");
    for (const auto& t : Positions) check(t.keys.size(), "positions of '" + t.bone + "'");
    for (const auto& t : Curves) check(t.keys.size(), "curve '" + t.name + "'");
    // Root motion lists may be empty, meaning that part is not animated, but a list with keys must
    // have the full count.
    if (!RootMotion.positions.empty()) check(RootMotion.positions.size(), "root motion positions");
    if (!RootMotion.yaw.empty()) check(RootMotion.yaw.size(), "root motion yaw");
    // An event exactly at 0 or at Length is accepted; the negated test also rejects NaN.
    for (const auto& e : Events)
        if (!(e.time >= 0) || e.time > Length)
            throw SettingError(fmt::format("event '{}' at {} is outside the clip (0..{})", e.name, e.time, Length));
}

float AnimationClip::LocalTime(double time) const {
    if (Loop) {
        // fmod keeps the sign of the time, so negative results are shifted up: with Length 1,
        // -0.25 becomes 0.75. A time of exactly Length wraps to 0.
        double t = std::fmod(time, static_cast<double>(Length));
        if (t < 0) t += Length;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(Length)));
}

// Finds the key at or before the time and how far it is towards the next. With Length 1 and
// SampleRate 30, 0.55 gives f = 16.5, so i0 = 16 and frac = 0.5.
void AnimationClip::Locate(float time, int& i0, float& frac) const {
    const int last = SampleCount() - 1;
    float f = std::clamp(time, 0.0f, Length) * SampleRate;
    // The index stops one short of the last key so that i0 + 1 exists. At time 1.0 in a 31-key
    // clip i0 is 29 and frac is 1, which yields key 30. A one-sample clip gives 0 and 0.
    i0 = std::min(static_cast<int>(f), std::max(last - 1, 0));
    frac = last > 0 ? std::clamp(f - static_cast<float>(i0), 0.0f, 1.0f) : 0.0f;
}

Quaternion AnimationClip::SampleRotation(const RotationTrack& t, float time) const {
    int i;
    float f;
    Locate(time, i, f);
    const size_t a = static_cast<size_t>(i);
    // A list with a single key has no neighbour to blend with, so that key is the answer.
    if (a + 1 >= t.keys.size()) return t.keys[a];
    Quaternion q0 = t.keys[a], q1 = t.keys[a + 1];
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (glm::dot(q0, q1) < 0) q1 = -q1;
    return glm::normalize(q0 * (1 - f) + q1 * f);
}

Vector3 AnimationClip::SamplePosition(const PositionTrack& t, float time) const {
    int i;
    float f;
    Locate(time, i, f);
    const size_t a = static_cast<size_t>(i);
    if (a + 1 >= t.keys.size()) return t.keys[a];
    return t.keys[a] * (1 - f) + t.keys[a + 1] * f;
}

float AnimationClip::SampleCurve(const CurveTrack& t, float time) const {
    int i;
    float f;
    Locate(time, i, f);
    const size_t a = static_cast<size_t>(i);
    if (a + 1 >= t.keys.size()) return t.keys[a];
    return t.keys[a] * (1 - f) + t.keys[a + 1] * f;
}

// Returns the first match when names repeat, or null. The pointer goes into Curves, so it is good
// only until that vector changes.
const CurveTrack* AnimationClip::FindCurve(std::string_view name) const {
    for (const auto& c : Curves)
        if (c.name == name) return &c;
    return nullptr;
}

Vector3 AnimationClip::RootPositionAt(float lt) const {
    if (RootMotion.positions.empty()) return Vec3Zero;
    int i;
    float f;
    Locate(lt, i, f);
    const auto& k = RootMotion.positions;
    const size_t a = static_cast<size_t>(i);
    if (a + 1 >= k.size()) return k[a];
    return k[a] * (1 - f) + k[a + 1] * f;
}

float AnimationClip::RootYawAt(float lt) const {
    if (RootMotion.yaw.empty()) return 0;
    int i;
    float f;
    Locate(lt, i, f);
    const auto& k = RootMotion.yaw;
    const size_t a = static_cast<size_t>(i);
    if (a + 1 >= k.size()) return k[a];
    return k[a] * (1 - f) + k[a + 1] * f;
}

// Cumulative values make the movement a difference of two samples, so playing backwards simply
// gives the negative. The outputs are zeroed first, which leaves them defined on the early
// returns.
void AnimationClip::RootDelta(double from, double to, Vector3& position, float& yaw) const {
    position = Vec3Zero;
    yaw = 0;
    if (!HasRootMotion() || from == to) return;
    if (!Loop) {
        const float a = LocalTime(from), b = LocalTime(to);
        position = RootPositionAt(b) - RootPositionAt(a);
        yaw = RootYawAt(b) - RootYawAt(a);
        return;
    }
    // Whole cycles between the two times add the clip's full displacement each.
    const double len = Length;
    // Rounding down, not towards zero, keeps the remainder within the cycle for negative times
    // too: with Length 1, -0.25 is cycle -1 at 0.75.
    const double ca = std::floor(from / len), cb = std::floor(to / len);
    const double cycles = cb - ca;
    const Vector3 full = RootPositionAt(Length) - RootPositionAt(0);
    const float fullYaw = RootYawAt(Length) - RootYawAt(0);
    const float a = static_cast<float>(from - ca * len), b = static_cast<float>(to - cb * len);
    // With Length 1 and a steady 2 m/s, going from 0.9 to 1.1 gives cycles = 1, a = 0.9 and b =
    // 0.1, so 0.2 - 1.8 + 2 = 0.4 m.
    position = RootPositionAt(b) - RootPositionAt(a) + full * static_cast<float>(cycles);
    yaw = RootYawAt(b) - RootYawAt(a) + fullYaw * static_cast<float>(cycles);
}

}  // namespace eng
