/*
 * Describes the fields of the body mask and of the play settings for loading and saving, and turns
 * a play setting into a state made by a mixer. The two blend types check their lists in AfterLoad,
 * so that CreateState can pair clips with thresholds by index. CreateState passes on the speed
 * and, for blends, the starting parameter; fade and start time are not used here.
 */
#include "engine/animation/Transitions.h"

#include <fmt/format.h>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"

namespace eng {

// The first string of each Field is the key used in asset files, so changing one cuts off the
// files already written.
void BodyMask::Describe(Schema<BodyMask>& s) {
    s.Field("Bones", &BodyMask::Bones, "bones the layer moves")
        .Field("RootMotion", &BodyMask::RootMotion, "whether the layer's root motion counts");
}

// Names must match exactly, including case; an empty list contains no bone.
bool BodyMask::Contains(std::string_view bone) const {
    for (const auto& b : Bones)
        if (b == bone) return true;
    return false;
}

void PlaySetup::Describe(Schema<PlaySetup>& s) {
    s.Field("FadeDuration", &PlaySetup::FadeDuration, "seconds")
        .Field("Mode", &PlaySetup::Mode, "FixedSpeed or FixedDuration")
        .Field("Speed", &PlaySetup::Speed, "playback speed")
        .Field("NormalizedStartTime", &PlaySetup::NormalizedStartTime,
               "start of each play; below 0 a playing state continues");
}

void ClipSetup::Describe(Schema<ClipSetup>& s) { s.Field("Clip", &ClipSetup::Clip, "the clip"); }

// Without a clip there is no state, so a caller must be ready for null.
AnimState* ClipSetup::CreateState(AnimationMixer& mixer) const {
    if (!Clip) return nullptr;
    SingleClipState* s = mixer.CreateState(Clip);
    s->SetSpeed(Speed);
    return s;
}

namespace {
// V is float for the linear blend and Vector2 for the 2D one. The first broken rule throws: 3
// clips with 2 thresholds stops at "3 clips but 2 thresholds" before any clip is looked at.
template <class V>
void CheckMixer(const std::vector<std::shared_ptr<AnimationClip>>& clips, const std::vector<V>& thresholds,
                const std::vector<int>& unsynced) {
    if (clips.empty()) throw SettingError("'Clips' must name at least one clip");
    if (thresholds.size() != clips.size())
        throw SettingError(fmt::format("{} clips but {} thresholds", clips.size(), thresholds.size()));
    for (size_t i = 0; i < clips.size(); ++i)
        if (!clips[i]) throw SettingError(fmt::format("clip {} is empty", i));
    // Each entry is a position in Clips, so with 3 clips only 0 to 2 pass. A repeated entry is
    // accepted and has no further effect.
    for (int u : unsynced)
        if (u < 0 || static_cast<size_t>(u) >= clips.size())
            throw SettingError(fmt::format("'Unsynchronized' names child {}, which does not exist", u));
}
bool IsUnsynced(const std::vector<int>& unsynced, size_t i) {
    for (int u : unsynced)
        if (static_cast<size_t>(u) == i) return true;
    return false;
}
}  // namespace

void LinearBlendSetup::Describe(Schema<LinearBlendSetup>& s) {
    s.Field("Clips", &LinearBlendSetup::Clips, "child clips")
        .Field("Thresholds", &LinearBlendSetup::Thresholds, "parameter value of each child")
        .Field("Unsynchronized", &LinearBlendSetup::Unsynchronized, "children that keep their own time")
        .Field("DefaultParameter", &LinearBlendSetup::DefaultParameter, "parameter of a new state");
}

void LinearBlendSetup::AfterLoad() { CheckMixer(Clips, Thresholds, Unsynchronized); }

AnimState* LinearBlendSetup::CreateState(AnimationMixer& mixer) const {
    LinearBlendState* s = mixer.CreateLinearMixer();
    // Stopping at the shorter list and skipping empty clips lets a setup filled in code, without
    // AfterLoad, still build from its complete pairs. The index tested is the one in Clips, so a
    // skipped clip does not shift the others. Listed children pass false: {0} with 3 clips gives
    // false, true, true.
    for (size_t i = 0; i < Clips.size() && i < Thresholds.size(); ++i)
        if (Clips[i]) s->Add(Clips[i], Thresholds[i], !IsUnsynced(Unsynchronized, i));
    s->SetParameter(DefaultParameter);
    s->SetSpeed(Speed);
    return s;
}

void Blend2DSetup::Describe(Schema<Blend2DSetup>& s) {
    s.Field("Clips", &Blend2DSetup::Clips, "child clips")
        .Field("Thresholds", &Blend2DSetup::Thresholds, "parameter point of each child")
        .Field("Unsynchronized", &Blend2DSetup::Unsynchronized, "children that keep their own time")
        .Field("BlendType", &Blend2DSetup::BlendType, "Directional or Cartesian")
        .Field("DefaultParameter", &Blend2DSetup::DefaultParameter, "parameter of a new state");
}

void Blend2DSetup::AfterLoad() { CheckMixer(Clips, Thresholds, Unsynchronized); }

// Pairs the lists as the linear blend does, but the blend kind has to be known when the mixer
// state is made.
AnimState* Blend2DSetup::CreateState(AnimationMixer& mixer) const {
    Blend2DState* s = mixer.CreateMixer2D(BlendType);
    for (size_t i = 0; i < Clips.size() && i < Thresholds.size(); ++i)
        if (Clips[i]) s->Add(Clips[i], Thresholds[i], !IsUnsynced(Unsynchronized, i));
    s->SetParameter(DefaultParameter);
    s->SetSpeed(Speed);
    return s;
}

}  // namespace eng
