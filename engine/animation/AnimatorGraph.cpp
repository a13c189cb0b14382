/*
 * Plays an AnimatorController on a mixer for one animator. BeforeEvaluate binds to the mixer at
 * first use, takes at most one transition per layer and feeds speeds and blend values; the mixer
 * then advances, and AfterEvaluate compares each current state's time with the last one to raise
 * events. On a bound mixer, states are entered through Enter, which keeps the current index, the
 * last time and the mixer in step. Conditions hold controller indexes, which are mapped to the
 * animator's own parameter list.
 */
#include "engine/animation/AnimatorGraph.h"

#include <cmath>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace eng {

namespace {
const std::string kNone;
}

AnimatorGraph::AnimatorGraph(Animator& animator, std::shared_ptr<const AnimatorController> controller)
    : _animator(&animator), _controller(std::move(controller)) {
    // The parameters exist from the start, with their defaults, unless game code set them first.
    for (const ControllerParameter& p : _controller->Parameters) {
        bool had = animator.HasParameter(p.Name);
        Animator::Parameter& a = animator.Ensure(p.Name, p.Type);
        // The declared type replaces the one given by an earlier setter, while the value is kept.
        a.type = p.Type;
        if (!had) {
            a.f = p.Default;
            a.i = static_cast<int>(p.Default);
            // A Trigger starts unset whatever its default.
            a.b = p.Type == AnimatorParameterType::Bool && p.Default != 0;
        }
        // An index survives growth of the animator's vector where a pointer would not. With one
        // other parameter already set by game code and two new ones declared, the map holds 1 and
        // 2.
        _parameterMap.push_back(static_cast<int>(&a - animator._parameters.data()));
    }
    _layers.resize(_controller->Layers.size());
}

void AnimatorGraph::Bind(AnimationMixer& mixer) {
    _mixer = &mixer;
    for (size_t li = 0; li < _layers.size(); ++li) {
        const ControllerLayer& layer = _controller->Layers[li];
        MixerLayer& ml = mixer.Layer(static_cast<int>(li));
        if (li > 0) ml.SetWeight(layer.Weight);
        if (layer.Mask) ml.SetMask(layer.Mask);
        LayerRun& run = _layers[li];
        // Mixer states are kept in file order, so one index serves both this list and the
        // controller's.
        run.states.clear();
        for (const ControllerState& s : layer.States)
            run.states.push_back(s.Clip ? mixer.CreateState(s.Clip) : mixer.CreateState(*s.Motion));
        Enter(static_cast<int>(li), layer.defaultState, 0, 0);
    }
}

AnimState* AnimatorGraph::MixerState(int layer, int state) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return nullptr;
    // The list is empty until Bind has run, so the result is null then, as it is for an index of
    // -1.
    const auto& v = _layers[static_cast<size_t>(layer)].states;
    return state >= 0 && static_cast<size_t>(state) < v.size() ? v[static_cast<size_t>(state)] : nullptr;
}

int AnimatorGraph::CurrentState(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < _layers.size() ? _layers[static_cast<size_t>(layer)].current : -1;
}

const std::string& AnimatorGraph::CurrentStateName(int layer) const {
    int s = CurrentState(layer);
    return s < 0 ? kNone : _controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(s)].Name;
}

float AnimatorGraph::NormalizedTime(int layer) const {
    AnimState* s = MixerState(layer, CurrentState(layer));
    return s ? s->NormalizedTime() : 0.0f;
}

bool AnimatorGraph::CrossFade(std::string_view state, float fade, int layer) {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return false;
    int s = _controller->StateIndex(layer, state);
    if (s < 0) return false;
    if (_mixer) Enter(layer, s, fade, 0);
    else _layers[static_cast<size_t>(layer)].current = s;  // entered for real at the first update
    return true;
}

void AnimatorGraph::Enter(int layer, int state, float fade, float offset) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    AnimState* s = run.states[static_cast<size_t>(state)];
    // Without a mixer state the layer stays in the state it was in.
    if (!s) return;
    const ControllerState& cs = _controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(state)];
    s->SetNormalizedTime(offset);
    _mixer->Layer(layer).Play(s, fade, FadeKind::FixedDuration);
    run.current = state;
    run.lastTime = offset - 1e-6f;  // an event at the very start fires too
    // Raised last, so listeners find the new state already current.
    _animator->OnStateEnter.Raise(layer, cs.Name);
}

float AnimatorGraph::Number(int parameter) const {
    const Animator::Parameter& p = _animator->_parameters[static_cast<size_t>(AnimatorIndex(parameter))];
    return p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
}

bool AnimatorGraph::Holds(const ControllerCondition& c) const {
    const Animator::Parameter& p = _animator->_parameters[static_cast<size_t>(AnimatorIndex(c.parameter))];
    switch (c.Mode) {
        case ConditionMode::If: return p.b;
        case ConditionMode::IfNot: return !p.b;
        case ConditionMode::Greater: return Number(c.parameter) > c.Threshold;
        case ConditionMode::Less: return Number(c.parameter) < c.Threshold;
        // Both sides are cut to whole numbers, so a Threshold of 2.7 equals a value of 2.
        case ConditionMode::Equals: return static_cast<int>(Number(c.parameter)) == static_cast<int>(c.Threshold);
        case ConditionMode::NotEqual: return static_cast<int>(Number(c.parameter)) != static_cast<int>(c.Threshold);
    }
    return false;
}

bool AnimatorGraph::Ready(const ControllerTransition& t, const LayerRun& run) const {
    if (t.HasExitTime) {
        AnimState* s = run.states[static_cast<size_t>(run.current)];
        const float n = s ? s->NormalizedTime() : 1.0f;
        // With ExitTime 0.9 on a loop, time 1.3 passes this test but its fraction 0.3 fails the
        // next one, while 1.95 is ready. An ExitTime of 1 or more is tested here only.
        if (n < t.ExitTime) return false;
        // Below 1 on a looping state: each cycle's exit point, not any moment after the first.
        if (t.ExitTime < 1 && s && s->IsLooping() && n - std::floor(n) < t.ExitTime - std::floor(t.ExitTime)) return false;
    }
    for (const ControllerCondition& c : t.Conditions)
        if (!Holds(c)) return false;
    return true;
}

void AnimatorGraph::BeforeEvaluate(AnimationMixer& mixer) {
    if (_mixer != &mixer) {
        // Bind enters the default states and overwrites current, so the copy is what remembers the
        // choice. After a change of mixer it also brings back the running state, from time 0.
        const std::vector<LayerRun> before = _layers;  // a CrossFade before the first update
        Bind(mixer);
        for (size_t li = 0; li < _layers.size(); ++li)
            if (before[li].current >= 0 && before[li].current != _layers[li].current)
                Enter(static_cast<int>(li), before[li].current, 0, 0);
    }
    for (size_t li = 0; li < _layers.size(); ++li) {
        const ControllerLayer& layer = _controller->Layers[li];
        LayerRun& run = _layers[li];
        const ControllerTransition* taken = nullptr;
        // Pass 0 tries transitions from Any, pass 1 those from the current state. Within a pass,
        // file order decides.
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const ControllerTransition& t : layer.Transitions) {
                const bool any = t.from < 0;
                if (pass == 0 ? !any : t.from != run.current) continue;
                // Otherwise a Bool that stays true would restart the state at every update.
                if (any && t.to == run.current && !t.CanTransitionToSelf) continue;
                if (!Ready(t, run)) continue;
                taken = &t;
                break;
            }
        if (taken) {
            // Only the taken transition spends its triggers, and at once, so a later layer no
            // longer sees them. Clearing before Enter keeps a trigger that an OnStateEnter
            // listener sets.
            for (const ControllerCondition& c : taken->Conditions)
                if (_controller->Parameters[static_cast<size_t>(c.parameter)].Type == AnimatorParameterType::Trigger)
                    _animator->_parameters[static_cast<size_t>(AnimatorIndex(c.parameter))].b = false;
            Enter(static_cast<int>(li), taken->to, taken->Duration, taken->Offset);
        }
        // Blend and speed parameters of every state that may be showing.
        for (size_t si = 0; si < layer.States.size(); ++si) {
            const ControllerState& cs = layer.States[si];
            AnimState* s = run.states[si];
            // Weight 0 with a target above it is a state about to fade in. States fading out still
            // need their values too.
            if (!s || (s->Weight() <= 0 && s->TargetWeight() <= 0)) continue;
            s->SetSpeed(cs.Speed * (cs.speedParameter >= 0 ? Number(cs.speedParameter) : 1.0f));
            if (cs.blendX < 0) continue;
            if (auto* lin = dynamic_cast<LinearBlendState*>(s)) lin->SetParameter(Number(cs.blendX));
            else if (auto* b2 = dynamic_cast<Blend2DState*>(s))
                b2->SetParameter({Number(cs.blendX), cs.blendY >= 0 ? Number(cs.blendY) : 0.0f});
        }
    }
}

void AnimatorGraph::AfterEvaluate() {
    for (size_t li = 0; li < _layers.size(); ++li) {
        LayerRun& run = _layers[li];
        if (run.current < 0) continue;
        AnimState* s = run.states[static_cast<size_t>(run.current)];
        if (!s) continue;
        const ControllerState& cs = _controller->Layers[li].States[static_cast<size_t>(run.current)];
        const float now = s->NormalizedTime();
        const float before = run.lastTime;
        // Stored before any event is raised, so a listener that calls CrossFade keeps the time set
        // by Enter.
        run.lastTime = now;
        // Time that stood still or ran backwards raises nothing.
        if (cs.Events.empty() || now <= before) continue;
        const bool loops = s->IsLooping();
        // For a loop with Time 0.8, going from 0.7 to 0.9 moves the floor from -1 to 0 and fires;
        // 0.9 to 1.7 stays at 0 and does not. Going from 0.7 to 2.9 fires once, not three times.
        for (const ControllerEvent& e : cs.Events) {
            // Passed when some cycle's point n + Time lies in (before, now]; one cycle only unless looping.
            const bool passed = loops ? std::floor(now - e.Time) > std::floor(before - e.Time)
                                      : before < e.Time && e.Time <= now;
            if (passed) _animator->OnGraphEvent.Raise(e.Name);
        }
    }
}

}  // namespace eng
