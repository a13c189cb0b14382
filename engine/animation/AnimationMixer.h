#pragma once
// The animation mixer of a character: layers (weights, body masks) each playing states built from
// transition assets or at run time, faded by duration or speed. Its Animator (same object, added
// when missing) drives it once per frame, or once per physics step, with the game clock: the
// mixer advances time and fades, writes the bones' local rotations (and the Hips' position),
// raises clip events and ends, and hands the root motion to the Animator.
// Layers blend in order; a higher layer overrides the ones below by its weight on its mask's bones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimState.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Animator;
class Transform;

// Per-bone sums while a layer is blended (internal, sized at bind time).
struct PoseBuffer {
    std::vector<Vector4> rotation;
    std::vector<float> rotationWeight;
    std::vector<Vector3> position;
    std::vector<float> positionWeight;
    const std::vector<Quaternion>* reference = nullptr;  // hemisphere of each bone's quaternions
};

class MixerLayer {
public:
    int Index() const { return _index; }
    AnimationMixer& Mixer() const { return *_mixer; }

    float Weight() const { return _weight; }
    float TargetWeight() const { return _targetWeight; }
    void SetWeight(float w);
    // Fades the layer's weight over exactly `duration` seconds; reaching 0 stops its states.
    void StartFade(float target, float duration);

    void SetMask(std::shared_ptr<BodyMask> mask);
    const BodyMask* Mask() const { return _mask.get(); }
    bool ApplyAnimatorIK = false;  // raise the Animator's IK notification for this layer

    AnimState* CurrentState() const { return _current; }
    // Play a state now or with a fade. A state on another layer moves here.
    AnimState* Play(AnimState* state);
    AnimState* Play(AnimState* state, float fadeDuration, FadeKind mode = FadeKind::FixedSpeed);
    // Play a transition's state on this layer (made once per transition and layer, then reused),
    // with the transition's own fade or the given one.
    AnimState* Play(const PlaySetup& transition);
    AnimState* Play(const PlaySetup& transition, float fadeDuration, FadeKind mode = FadeKind::FixedSpeed);
    // Play a clip's state on this layer (made once per clip and layer).
    AnimState* Play(const std::shared_ptr<AnimationClip>& clip, float fadeDuration = 0,
                    FadeKind mode = FadeKind::FixedSpeed);
    // The transition's state on this layer, made now when missing but not played, with room for
    // one end handler: a character makes the states it may need at start, so their first play in
    // game allocates nothing. Null when the transition has nothing to play.
    AnimState* Prepare(const PlaySetup& transition);
    // The cached state of a transition or clip on this layer, or null.
    AnimState* GetState(const void* key) const;
    void Stop();
    const std::vector<AnimState*>& States() const { return _states; }

private:
    friend class AnimationMixer;
    friend class AnimState;
    MixerLayer(AnimationMixer& mixer, int index) : _mixer(&mixer), _index(index) {
        _states.reserve(8);  // fades overlap a few states; growing in play allocates mid-game
    }
    void Attach(AnimState* s);
    void Detach(AnimState* s);
    void RefreshMask();
    AnimState* PlayTransition(const PlaySetup& t, float fade, FadeKind mode);

    AnimationMixer* _mixer;
    int _index;
    float _weight = 1;
    float _targetWeight = 1;
    float _fadeSpeed = 0;
    std::shared_ptr<BodyMask> _mask;
    std::vector<float> _boneMask;  // per mixer bone, 0 or 1
    std::vector<AnimState*> _states;  // states with weight or fading in
    std::vector<AnimState*> _cached;  // states made by Play(transition or clip), by key
    AnimState* _current = nullptr;
};

class AnimationMixer : public Component {
    ENG_COMPONENT(AnimationMixer, Component)
public:
    static void Describe(Schema<AnimationMixer>& s);
    static constexpr float DefaultFadeDuration = 0.25f;

    // Settings
    std::shared_ptr<PlaySetup> PlayOnStart;  // played on layer 0 when created

    ~AnimationMixer() override;

    // Layers are made on first use; layer 0 always exists.
    MixerLayer& Layer(int index);
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Layer 0 shorthands.
    AnimState* Play(const PlaySetup& t) { return Layer(0).Play(t); }
    AnimState* Play(const PlaySetup& t, float fade, FadeKind mode = FadeKind::FixedSpeed) {
        return Layer(0).Play(t, fade, mode);
    }
    AnimState* Play(AnimState* s) { return Layer(0).Play(s); }
    AnimState* Play(AnimState* s, float fade, FadeKind mode = FadeKind::FixedSpeed) { return Layer(0).Play(s, fade, mode); }
    AnimState* Play(const std::shared_ptr<AnimationClip>& clip, float fade = 0, FadeKind mode = FadeKind::FixedSpeed) {
        return Layer(0).Play(clip, fade, mode);
    }
    void Stop();  // every layer

    // States made at run time; owned by the mixer, on no layer until played.
    SingleClipState* CreateState(std::shared_ptr<AnimationClip> clip);
    AnimState* CreateState(const PlaySetup& transition) { return transition.CreateState(*this); }
    LinearBlendState* CreateLinearMixer();
    Blend2DState* CreateMixer2D(Blend2DKind type = Blend2DKind::Directional);
    ManualBlendState* CreateManualMixer();

    // The whole graph: paused, nothing moves and no root motion comes.
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    bool IsPaused() const { return _paused; }

    // Blend of a named float curve over the playing clips (0 when none carries it).
    float CurveValue(std::string_view name) const;
    // Normalized time of a layer's current state (0 with none).
    float NormalizedTime(int layer = 0) const;
    Animator* GetAnimator() const;

    // One update: fades, time, pose written to the bones, events and ends raised. Root motion of
    // the update in the character's space. Called by the Animator.
    void Evaluate(float dt, float timeScale, Vector3& rootPosition, float& rootYaw);

    // Bones the clips name, found under this object by name.
    int BindBone(std::string_view name);
    int BoneCount() const { return static_cast<int>(_bones.size()); }
    Transform* Bone(int i) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class AnimState;
    friend class SingleClipState;
    friend class MixerLayer;
    template <class T, class... A>
    T* Own(A&&... args);
    void QueueEvent(AnimState* state, int named);  // named -1: the end
    void DispatchEvents();

    struct BoneBinding {
        std::string name;
        Ref<Transform> transform;
        Quaternion restRotation;
        Vector3 restPosition;
        bool hasPosition = false;
    };
    std::vector<std::unique_ptr<MixerLayer>> _layers;
    std::vector<std::unique_ptr<AnimState>> _owned;
    std::vector<BoneBinding> _bones;
    std::vector<std::string> _missingBones;
    std::vector<Quaternion> _restRotations;
    std::vector<Quaternion> _finalRotation;
    std::vector<Vector3> _finalPosition;
    PoseBuffer _scratch;
    struct Pending {
        AnimState* state;
        int named;
    };
    std::vector<Pending> _pending;
    std::vector<Pending> _dispatching;
    bool _paused = false;
};

}  // namespace eng
