#pragma once
// Transition settings as asset files: what to play and how to fade into it. A clip transition
// names one clip; a linear mixer blends clips by a float parameter at thresholds; a 2D mixer by a
// vector parameter at points. Body masks list the bones an upper layer may move.
//   {"type": "ClipSetup", "Clip": {"asset": "clips/Hit.json"}, "FadeDuration": 0.15}
//   {"type": "LinearBlendSetup", "Clips": [...], "Thresholds": [0, 0.5, 1]}
//   {"type": "Blend2DSetup", "Clips": [...], "Thresholds": [[0, 0], [0, 1]], "BlendType": "Directional"}
//   {"type": "BodyMask", "Bones": ["Spine", "Chest", ...], "RootMotion": false}
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Serde.h"

namespace eng {

class AnimationMixer;
class AnimState;

// FixedSpeed: the fade duration is the time of a full 0-to-1 weight change, so a state already
// half in takes half as long. FixedDuration: the fade takes exactly the duration.
enum class FadeKind { FixedSpeed = 0, FixedDuration = 1 };
// Directional blends by angle and magnitude (locomotion in eight directions); Cartesian by
// plain distance between points.
enum class Blend2DKind { Directional = 0, Cartesian = 1 };

template <>
struct EnumNames<FadeKind> {
    static constexpr const char* kNames[] = {"FixedSpeed", "FixedDuration"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};
template <>
struct EnumNames<Blend2DKind> {
    static constexpr const char* kNames[] = {"Directional", "Cartesian"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

class BodyMask : public Asset {
    ENG_ASSET(BodyMask, Asset)
public:
    static void Describe(Schema<BodyMask>& s);
    std::vector<std::string> Bones;
    bool RootMotion = true;  // whether the layer's root motion counts
    bool Contains(std::string_view bone) const;
};

class PlaySetup : public Asset {
    ENG_ASSET(PlaySetup, Asset)
public:
    static void Describe(Schema<PlaySetup>& s);
    float FadeDuration = 0.25f;
    FadeKind Mode = FadeKind::FixedSpeed;
    float Speed = 1;
    // Where a play starts, as normalized time; below 0: a state already playing continues.
    float NormalizedStartTime = -1;

    // A fresh state for this transition, owned by the mixer.
    virtual AnimState* CreateState(AnimationMixer& mixer) const = 0;
    // Length of one cycle in seconds (a mixer: its first clip's).
    virtual float Length() const = 0;
};

class ClipSetup : public PlaySetup {
    ENG_ASSET(ClipSetup, PlaySetup)
public:
    static void Describe(Schema<ClipSetup>& s);
    std::shared_ptr<AnimationClip> Clip;
    bool HasClip() const { return Clip != nullptr; }
    AnimState* CreateState(AnimationMixer& mixer) const override;
    float Length() const override { return Clip ? Clip->Length : 0; }
};

class LinearBlendSetup : public PlaySetup {
    ENG_ASSET(LinearBlendSetup, PlaySetup)
public:
    static void Describe(Schema<LinearBlendSetup>& s);
    std::vector<std::shared_ptr<AnimationClip>> Clips;
    std::vector<float> Thresholds;
    std::vector<int> Unsynchronized;  // indexes of children that keep their own time
    float DefaultParameter = 0;
    void AfterLoad() override;
    AnimState* CreateState(AnimationMixer& mixer) const override;
    float Length() const override { return Clips.empty() || !Clips[0] ? 0 : Clips[0]->Length; }
};

class Blend2DSetup : public PlaySetup {
    ENG_ASSET(Blend2DSetup, PlaySetup)
public:
    static void Describe(Schema<Blend2DSetup>& s);
    std::vector<std::shared_ptr<AnimationClip>> Clips;
    std::vector<Vector2> Thresholds;
    std::vector<int> Unsynchronized;
    Blend2DKind BlendType = Blend2DKind::Directional;
    Vector2 DefaultParameter{0, 0};
    void AfterLoad() override;
    AnimState* CreateState(AnimationMixer& mixer) const override;
    float Length() const override { return Clips.empty() || !Clips[0] ? 0 : Clips[0]->Length; }
};

}  // namespace eng
