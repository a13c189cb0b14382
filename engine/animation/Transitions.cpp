#include "engine/animation/Transitions.h"

#include <fmt/format.h>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"

namespace eng {

void BodyMask::Describe(Schema<BodyMask>& s) {
    s.Field("Bones", &BodyMask::Bones, "bones the layer moves")
        .Field("RootMotion", &BodyMask::RootMotion, "whether the layer's root motion counts");
}

bool BodyMask::Contains(std::string_view bone) const {
    for (const auto& b : Bones)
        if (b == bone) return true;
    return false;
}

void TransitionAsset::Describe(Schema<TransitionAsset>& s) {
    s.Field("FadeDuration", &TransitionAsset::FadeDuration, "seconds")
        .Field("Mode", &TransitionAsset::Mode, "FixedSpeed or FixedDuration")
        .Field("Speed", &TransitionAsset::Speed, "playback speed")
        .Field("NormalizedStartTime", &TransitionAsset::NormalizedStartTime,
               "start of each play; below 0 a playing state continues");
}

void ClipTransition::Describe(Schema<ClipTransition>& s) { s.Field("Clip", &ClipTransition::Clip, "the clip"); }

AnimState* ClipTransition::CreateState(AnimationMixer& mixer) const {
    if (!Clip) return nullptr;
    ClipState* s = mixer.CreateState(Clip);
    s->SetSpeed(Speed);
    return s;
}

namespace {
template <class V>
void CheckMixer(const std::vector<std::shared_ptr<AnimationClip>>& clips, const std::vector<V>& thresholds,
                const std::vector<int>& unsynced) {
    if (clips.empty()) throw SettingError("'Clips' must name at least one clip");
    if (thresholds.size() != clips.size())
        throw SettingError(fmt::format("{} clips but {} thresholds", clips.size(), thresholds.size()));
    for (size_t i = 0; i < clips.size(); ++i)
        if (!clips[i]) throw SettingError(fmt::format("clip {} is empty", i));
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

void LinearMixerTransition::Describe(Schema<LinearMixerTransition>& s) {
    s.Field("Clips", &LinearMixerTransition::Clips, "child clips")
        .Field("Thresholds", &LinearMixerTransition::Thresholds, "parameter value of each child")
        .Field("Unsynchronized", &LinearMixerTransition::Unsynchronized, "children that keep their own time")
        .Field("DefaultParameter", &LinearMixerTransition::DefaultParameter, "parameter of a new state");
}

void LinearMixerTransition::AfterLoad() { CheckMixer(Clips, Thresholds, Unsynchronized); }

AnimState* LinearMixerTransition::CreateState(AnimationMixer& mixer) const {
    LinearMixerState* s = mixer.CreateLinearMixer();
    for (size_t i = 0; i < Clips.size() && i < Thresholds.size(); ++i)
        if (Clips[i]) s->Add(Clips[i], Thresholds[i], !IsUnsynced(Unsynchronized, i));
    s->SetParameter(DefaultParameter);
    s->SetSpeed(Speed);
    return s;
}

void MixerTransition2D::Describe(Schema<MixerTransition2D>& s) {
    s.Field("Clips", &MixerTransition2D::Clips, "child clips")
        .Field("Thresholds", &MixerTransition2D::Thresholds, "parameter point of each child")
        .Field("Unsynchronized", &MixerTransition2D::Unsynchronized, "children that keep their own time")
        .Field("BlendType", &MixerTransition2D::BlendType, "Directional or Cartesian")
        .Field("DefaultParameter", &MixerTransition2D::DefaultParameter, "parameter of a new state");
}

void MixerTransition2D::AfterLoad() { CheckMixer(Clips, Thresholds, Unsynchronized); }

AnimState* MixerTransition2D::CreateState(AnimationMixer& mixer) const {
    MixerState2D* s = mixer.CreateMixer2D(BlendType);
    for (size_t i = 0; i < Clips.size() && i < Thresholds.size(); ++i)
        if (Clips[i]) s->Add(Clips[i], Thresholds[i], !IsUnsynced(Unsynchronized, i));
    s->SetParameter(DefaultParameter);
    s->SetSpeed(Speed);
    return s;
}

}  // namespace eng
