#pragma once
// A clip as a data file: bone rotations (local) sampled at a fixed rate, optional bone positions
// (the Hips' height and sway), root motion as cumulative position and yaw from the clip's start,
// named events at times and float curves ("LeftFootIK"), with a known length. A file:
//   {"type": "AnimationClip", "Length": 1.0, "Loop": true, "SampleRate": 30,
//    "Rotations": [{"Bone": "Hips", "Keys": [[x, y, z, w], ...]}],
//    "Positions": [{"Bone": "Hips", "Keys": [[x, y, z], ...]}],
//    "RootMotion": {"Positions": [[x, y, z], ...], "Yaw": [deg, ...]},
//    "Events": [{"Name": "Step", "Time": 0.25}], "Curves": [{"Name": "LeftFootIK", "Keys": [...]}]}
// Every key list holds round(Length × SampleRate) + 1 samples; a looping clip's last sample
// equals its first.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Serde.h"

namespace eng {

struct RotationTrack {
    std::string bone;
    std::vector<Quaternion> keys;
};
struct PositionTrack {
    std::string bone;
    std::vector<Vector3> keys;
};
struct CurveTrack {
    std::string name;
    std::vector<float> keys;
};
struct ClipEvent {
    std::string name;
    float time = 0;  // seconds from the clip's start
};
struct RootMotionTrack {
    std::vector<Vector3> positions;  // cumulative, in the character's space
    std::vector<float> yaw;          // cumulative degrees about up
};

class AnimationClip : public Asset {
    ENG_ASSET(AnimationClip, Asset)
public:
    static void Describe(Schema<AnimationClip>& s);

    // Settings (the file).
    float Length = 1;
    bool Loop = false;
    float SampleRate = 30;
    float AverageSpeed = 0;  // horizontal root speed the clip was authored for, m/s
    std::vector<RotationTrack> Rotations;
    std::vector<PositionTrack> Positions;
    RootMotionTrack RootMotion;
    std::vector<ClipEvent> Events;
    std::vector<CurveTrack> Curves;

    // Throws SettingError naming what is inconsistent (sample counts, length, event times).
    void Validate() const;
    void AfterLoad() override { Validate(); }

    int SampleCount() const;
    // Sampling at a clip-local time; times outside [0, Length] wrap (looping) or clamp.
    Quaternion SampleRotation(const RotationTrack& t, float time) const;
    Vector3 SamplePosition(const PositionTrack& t, float time) const;
    float SampleCurve(const CurveTrack& t, float time) const;
    const CurveTrack* FindCurve(std::string_view name) const;
    bool HasEvents() const { return !Events.empty(); }
    bool HasRootMotion() const { return !RootMotion.positions.empty() || !RootMotion.yaw.empty(); }
    // Root motion between two unbounded times (a looping clip adds whole cycles); from may be above to.
    void RootDelta(double from, double to, Vector3& position, float& yaw) const;

    // Clip-local time of an unbounded state time.
    float LocalTime(double time) const;

private:
    void Locate(float time, int& i0, float& frac) const;
    Vector3 RootPositionAt(float localTime) const;
    float RootYawAt(float localTime) const;
};

template <>
struct Serde<RotationTrack> {
    static void Read(const Json& j, RotationTrack& m, LoadContext& ctx);
    static Json Write(const RotationTrack& m, SaveContext& ctx);
    static void Copy(const RotationTrack& s, RotationTrack& d, CopyContext&) { d = s; }
};
template <>
struct Serde<PositionTrack> {
    static void Read(const Json& j, PositionTrack& m, LoadContext& ctx);
    static Json Write(const PositionTrack& m, SaveContext& ctx);
    static void Copy(const PositionTrack& s, PositionTrack& d, CopyContext&) { d = s; }
};
template <>
struct Serde<CurveTrack> {
    static void Read(const Json& j, CurveTrack& m, LoadContext& ctx);
    static Json Write(const CurveTrack& m, SaveContext& ctx);
    static void Copy(const CurveTrack& s, CurveTrack& d, CopyContext&) { d = s; }
};
template <>
struct Serde<ClipEvent> {
    static void Read(const Json& j, ClipEvent& m, LoadContext& ctx);
    static Json Write(const ClipEvent& m, SaveContext& ctx);
    static void Copy(const ClipEvent& s, ClipEvent& d, CopyContext&) { d = s; }
};
template <>
struct Serde<RootMotionTrack> {
    static void Read(const Json& j, RootMotionTrack& m, LoadContext& ctx);
    static Json Write(const RootMotionTrack& m, SaveContext& ctx);
    static void Copy(const RootMotionTrack& s, RootMotionTrack& d, CopyContext&) { d = s; }
};

}  // namespace eng
