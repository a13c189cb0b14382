#pragma once
// The states a mixer layer plays: a clip, or a mixer of clips (linear by a float parameter, 2D by
// a vector parameter, or manual weights). States belong to their mixer and live as long as it.
//
// Ends: a state's end is the moment its normalized time passes 1 going forward (once per play for
// a looping state, whose normalized time keeps growing). OnEnd is raised then, after the pose is
// written, for a state that is still faded in or fading in; each Play of the state clears its
// OnEnd handlers, so "play, then say what happens at the end" never stacks old handlers.
//
// Awaiting an end (co_await state->WaitEnd() from an eng::Task) resumes in the after-frame task
// phase of the frame the end happened, with true. When the state is replaced first (another state
// is played on its layer, the state or its layer is stopped, or the mixer is destroyed), the wait
// resumes with false instead, at the same point of that frame. It never hangs and never ends the
// task: the awaiting code decides what a cut-short animation means (the same clip played again
// is not a replacement, so both waits of a restarted clip finish at its end).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace eng {

class AnimationMixer;
class MixerLayer;
class BlendState;
struct PoseBuffer;

// Shared with waits so they can outlive the state.
struct StateSignal {
    uint64_t serial = 0;           // bumped by every end and every replacement
    uint64_t endSerial = 0;        // serial of the last end
    uint64_t interruptSerial = 0;  // serial of the last replacement
    bool alive = true;
};

// co_await from an eng::Task; yields true at the state's end, false when it was replaced first.
struct StateEndWait : Tasks::Wait {
    std::shared_ptr<StateSignal> signal;
    uint64_t ends0 = 0;  // the signal's serial when the wait began
    bool result = false;

    StateEndWait(std::shared_ptr<StateSignal> s, CancellationToken token);
    bool await_ready() noexcept { return Check(this); }
    void await_suspend(std::coroutine_handle<> h) {
        condCtx = this;
        Wait::await_suspend(h);
    }
    bool await_resume() const noexcept { return result; }
    static bool Check(void* self);
};

class AnimState {
public:
    virtual ~AnimState();
    AnimState(const AnimState&) = delete;
    AnimState& operator=(const AnimState&) = delete;

    AnimationMixer& Mixer() const { return *_mixer; }
    int LayerIndex() const { return _layer; }
    BlendState* Parent() const { return _parent; }

    // Weight within its layer (children: within their mixer).
    float Weight() const { return _weight; }
    float TargetWeight() const { return _targetWeight; }
    bool IsFading() const { return _fadeSpeed > 0 && _weight != _targetWeight; }
    void SetWeight(float w);  // now, cancelling a fade
    void StartFade(float target, float duration, FadeKind mode = FadeKind::FixedDuration);

    // Time: seconds since the play began (unbounded while looping) and its normalized form.
    virtual double Time() const = 0;
    virtual void SetTime(double seconds) = 0;
    float NormalizedTime() const;
    void SetNormalizedTime(float n);
    virtual float Length() const = 0;
    virtual bool IsLooping() const = 0;
    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    // Paused states keep their weight and pose; time stands still.
    bool IsPlaying() const { return _playing; }
    void Pause() { _playing = false; }
    void Resume() { _playing = true; }
    // Weight 0, time 0, off its layer's list; waits on it resume with false.
    void Stop();

    Event<> OnEnd;
    StateEndWait WaitEnd(CancellationToken token = {});

protected:
    explicit AnimState(AnimationMixer& mixer);
    friend class AnimationMixer;
    friend class MixerLayer;
    friend class BlendState;
    friend class LinearBlendState;
    friend class Blend2DState;
    friend class ManualBlendState;

    // Moves time by dt (already scaled), gathers this update's root motion and queues events.
    void Update(float fadeDt, float timeDt);
    virtual void AdvanceTime(float dt) = 0;
    virtual void StepParameters(float) {}
    virtual void Accumulate(PoseBuffer& pose, float weight) const = 0;
    virtual void AddCurve(std::string_view name, float weight, float& sum, float& wsum) const = 0;
    void Interrupt();

    AnimationMixer* _mixer;
    BlendState* _parent = nullptr;
    int _layer = -1;
    const void* _key = nullptr;  // the transition or clip it was made for (layer caches)
    float _weight = 0;
    float _targetWeight = 0;
    float _fadeSpeed = 0;
    float _speed = 1;
    bool _playing = false;
    Vector3 _rootPosition{0, 0, 0};  // this update's root motion, character space
    float _rootYaw = 0;
    std::shared_ptr<StateSignal> _signal;
};

class SingleClipState : public AnimState {
public:
    SingleClipState(AnimationMixer& mixer, std::shared_ptr<AnimationClip> clip);
    const AnimationClip* Clip() const { return _clip.get(); }
    double Time() const override { return _time; }
    void SetTime(double seconds) override { _time = seconds; }
    float Length() const override { return _clip->Length; }
    bool IsLooping() const override { return _clip->Loop; }
    // Handlers of the clip's events with this name (made on first use).
    Event<>& OnEvent(std::string_view name);
    float CurveValue(std::string_view name) const;

protected:
    friend class AnimationMixer;
    friend class BlendState;
    void AdvanceTime(float dt) override;
    void Accumulate(PoseBuffer& pose, float weight) const override;
    void AddCurve(std::string_view name, float weight, float& sum, float& wsum) const override;
    void MoveTo(double time);  // time, root motion and events for a move

    struct Named {
        std::string name;
        std::unique_ptr<Event<>> event;
    };
    std::shared_ptr<AnimationClip> _clip;
    std::vector<int> _rotationBones;  // mixer bone per rotation track (-1: not in the rig)
    std::vector<int> _positionBones;
    std::vector<Named> _named;
    double _time = 0;
};

// A state of clip children whose weights come from a parameter (or are set by hand).
class BlendState : public AnimState {
public:
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SingleClipState* Child(int i) const { return _children[static_cast<size_t>(i)].get(); }
    // Synchronized children share the mixer's normalized time; the others keep their own.
    void SetSynchronized(int child, bool synced);
    bool IsSynchronized(int child) const { return _synced[static_cast<size_t>(child)] != 0; }

    double Time() const override { return _normalized * Length(); }
    void SetTime(double seconds) override;
    float Length() const override;
    bool IsLooping() const override;

protected:
    explicit BlendState(AnimationMixer& mixer) : AnimState(mixer) {}
    SingleClipState* AddChild(std::shared_ptr<AnimationClip> clip, bool synced);
    virtual void RecalculateWeights() = 0;
    void AdvanceTime(float dt) override;
    void Accumulate(PoseBuffer& pose, float weight) const override;
    void AddCurve(std::string_view name, float weight, float& sum, float& wsum) const override;
    // Parameter tweens: linear in game time, advanced with the mixer.
    void StartTween(const Vector2& from, const Vector2& to, float duration);
    bool StepTween(float dt, Vector2& value);

    std::vector<std::unique_ptr<SingleClipState>> _children;
    std::vector<unsigned char> _synced;
    double _normalized = 0;
    Vector2 _tweenFrom{0, 0}, _tweenTo{0, 0};
    float _tweenDuration = 0, _tweenElapsed = 0;
    bool _tweening = false;
};

class LinearBlendState : public BlendState {
public:
    explicit LinearBlendState(AnimationMixer& mixer) : BlendState(mixer) {}
    // Children are kept sorted by threshold.
    SingleClipState* Add(std::shared_ptr<AnimationClip> clip, float threshold, bool synced = true);
    float Parameter() const { return _parameter; }
    void SetParameter(float p);
    float Threshold(int child) const { return _thresholds[static_cast<size_t>(child)]; }
    // Moves the parameter linearly to `target` over `duration` seconds (0: now); a new tween
    // starts from the current value.
    void TweenParameter(float target, float duration);
    bool IsTweening() const { return _tweening; }

protected:
    void RecalculateWeights() override;
    void StepParameters(float dt) override;
    std::vector<float> _thresholds;
    float _parameter = 0;
};

class Blend2DState : public BlendState {
public:
    Blend2DState(AnimationMixer& mixer, Blend2DKind type) : BlendState(mixer), _type(type) {}
    SingleClipState* Add(std::shared_ptr<AnimationClip> clip, const Vector2& position, bool synced = true);
    Vector2 Parameter() const { return _parameter; }
    void SetParameter(const Vector2& p);
    Vector2 Threshold(int child) const { return _points[static_cast<size_t>(child)]; }
    void TweenParameter(const Vector2& target, float duration);
    bool IsTweening() const { return _tweening; }
    Blend2DKind Type() const { return _type; }

protected:
    void RecalculateWeights() override;
    void StepParameters(float dt) override;
    Blend2DKind _type;
    std::vector<Vector2> _points;
    Vector2 _parameter{0, 0};
};

// Child weights are set by the caller and used as they are (no normalization).
class ManualBlendState : public BlendState {
public:
    explicit ManualBlendState(AnimationMixer& mixer) : BlendState(mixer) {}
    SingleClipState* Add(std::shared_ptr<AnimationClip> clip, float weight = 0);
    void SetChildWeight(int child, float w);

protected:
    void RecalculateWeights() override {}
};

// A parameter tween kept by game code: Start(target, duration) on the mixer state it was made for.
template <class TState>
class BlendParameterTween {
public:
    BlendParameterTween() = default;
    explicit BlendParameterTween(TState* state) : _state(state) {}
    template <class V>
    void Start(const V& target, float duration) {
        if (_state) _state->TweenParameter(target, duration);
    }
    bool IsActive() const { return _state && _state->IsTweening(); }
    TState* State() const { return _state; }

private:
    TState* _state = nullptr;
};

}  // namespace eng
