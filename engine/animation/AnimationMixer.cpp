/*
 * Plays animation states on layers and blends them into the bones' local pose and the root motion.
 * Play puts a state on a layer and starts the fades; Evaluate then advances fades and time,
 * accumulates each layer's states into a shared scratch buffer, and lays the result over the
 * layers below. Bones are written once after the last layer, and queued events are raised after
 * that. The mixer owns the states it creates, while layers keep plain pointers to them. The
 * per-bone arrays and layer masks share the index BindBone hands out, so they must grow together.
 */
#include "engine/animation/AnimationMixer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
Vector4 ToVec4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// A weighted sum of quaternions is not unit length, so it is normalized on the way back.
Quaternion ToQuat(const Vector4& v) { return glm::normalize(Quat(v.x, v.y, v.z, v.w)); }
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}
}  // namespace

// ---- MixerLayer ----

void MixerLayer::SetWeight(float w) {
    // Setting the target as well cancels a running fade. Unlike a fade to 0, a weight of 0 set
    // here does not stop the states: they keep advancing unseen.
    _weight = _targetWeight = std::max(0.0f, w);
    _fadeSpeed = 0;
}

void MixerLayer::StartFade(float target, float duration) {
    _targetWeight = std::max(0.0f, target);
    if (duration <= 0) {
        _weight = _targetWeight;
        _fadeSpeed = 0;
        if (_weight <= 0) Stop();
        return;
    }
    // Speed is distance over duration, so the fade takes the requested time from any starting
    // weight: from 1 to 0.25 in 0.5 s is 1.5 per second.
    _fadeSpeed = std::abs(_targetWeight - _weight) / duration;
    if (_fadeSpeed <= 0) _weight = _targetWeight;
}

void MixerLayer::SetMask(std::shared_ptr<BodyMask> mask) {
    _mask = std::move(mask);
    RefreshMask();
}

void MixerLayer::RefreshMask() {
    // Turns the mask into one factor per bone for Evaluate to index. The result is cached, so it
    // has to be rebuilt whenever a bone is bound or the mask is replaced.
    _boneMask.assign(_mixer->_bones.size(), 1.0f);
    if (!_mask) return;
    for (size_t b = 0; b < _mixer->_bones.size(); ++b) _boneMask[b] = _mask->Contains(_mixer->_bones[b].name) ? 1.0f : 0.0f;
}

void MixerLayer::Attach(AnimState* s) {
    // A state that is still fading out is already listed; adding it twice would update and count
    // it twice per frame.
    if (std::find(_states.begin(), _states.end(), s) == _states.end()) _states.push_back(s);
    s->_layer = _index;
}

void MixerLayer::Detach(AnimState* s) {
    auto it = std::find(_states.begin(), _states.end(), s);
    if (it != _states.end()) _states.erase(it);
    if (_current == s) _current = nullptr;
    s->_layer = -1;
}

AnimState* MixerLayer::Play(AnimState* state) { return Play(state, 0, FadeKind::FixedSpeed); }

AnimState* MixerLayer::Play(AnimState* state, float fade, FadeKind mode) {
    // A state that has a parent is refused.
    if (!state || state->_parent) return nullptr;
    if (state->_layer >= 0 && state->_layer != _index) {
        MixerLayer& old = _mixer->Layer(state->_layer);
        // Interrupt comes before Detach, because Detach clears _current. The weight is then zeroed
        // so the state fades in from nothing on its new layer.
        if (old._current == state) state->Interrupt();
        old.Detach(state);
        state->SetWeight(0);
    }
    Attach(state);
    // Replaying the current state does not interrupt it.
    if (_current && _current != state) _current->Interrupt();
    _current = state;
    // Old end handlers are dropped on each play, so callers must add theirs after Play returns.
    state->OnEnd.Clear();
    state->_playing = true;
    for (AnimState* s : _states)
        if (s != state) s->StartFade(0, fade, mode);
    state->StartFade(1, fade, mode);
    // Brings back a layer that is at 0 or fading out, since its states would otherwise play
    // without being seen. A layer with a positive target keeps it.
    if (_targetWeight <= 0) StartFade(1, fade);
    return state;
}

// Keys are compared by address, so two transitions with equal contents get separate states.
AnimState* MixerLayer::GetState(const void* key) const {
    for (AnimState* s : _cached)
        if (s->_key == key) return s;
    return nullptr;
}

AnimState* MixerLayer::Prepare(const PlaySetup& t) {
    if (AnimState* s = GetState(&t)) return s;
    AnimState* s = t.CreateState(*_mixer);
    if (!s) {
        Log::Warning("AnimationMixer on '{}': transition '{}' has nothing to play", _mixer->gameObject().Name(),
                     t.Path());
        return nullptr;
    }
    s->_key = &t;
    s->OnEnd.Reserve(1);  // "play, then say what happens at the end"
    _cached.push_back(s);
    return s;
}

AnimState* MixerLayer::PlayTransition(const PlaySetup& t, float fade, FadeKind mode) {
    AnimState* s = Prepare(t);
    if (!s) return nullptr;
    s->SetSpeed(t.Speed);
    // Play does not rewind by itself. With a negative start time, a state still fading out goes on
    // from its present time, while one that was dropped from the layer had been reset to 0.
    Play(s, fade, mode);
    if (t.NormalizedStartTime >= 0) s->SetNormalizedTime(t.NormalizedStartTime);
    return s;
}

AnimState* MixerLayer::Play(const PlaySetup& t) { return PlayTransition(t, t.FadeDuration, t.Mode); }

AnimState* MixerLayer::Play(const PlaySetup& t, float fade, FadeKind mode) { return PlayTransition(t, fade, mode); }

AnimState* MixerLayer::Play(const std::shared_ptr<AnimationClip>& clip, float fade, FadeKind mode) {
    if (!clip) return nullptr;
    AnimState* s = GetState(clip.get());
    if (!s) {
        s = _mixer->CreateState(clip);
        s->_key = clip.get();
        _cached.push_back(s);
    }
    return Play(s, fade, mode);
}

void MixerLayer::Stop() {
    std::vector<AnimState*> states;
    // The states leave the list but stay in _cached, so a later Play reuses them from weight 0 and
    // time 0. The layer's own weight is not changed.
    states.swap(_states);
    for (AnimState* s : states) {
        s->Interrupt();
        s->_layer = -1;
        s->_weight = s->_targetWeight = s->_fadeSpeed = 0;
        s->_playing = false;
        s->SetTime(0);
    }
    states.clear();
    _states.swap(states);  // keeps the capacity
    _current = nullptr;
}

// ---- AnimationMixer ----

void AnimationMixer::Describe(Schema<AnimationMixer>& s) {
    s.Field("PlayOnStart", &AnimationMixer::PlayOnStart, "transition played on layer 0 when created");
}

AnimationMixer::~AnimationMixer() {
    // Layers point at states, so they go first; default member destruction would run in reverse
    // order of declaration and free the states before the layers.
    _layers.clear();
    _owned.clear();
}

void AnimationMixer::OnCreate() {
    Layer(0);
    _pending.reserve(16);
    _dispatching.reserve(16);
    if (!gameObject().GetComponent<Animator>()) gameObject().AddComponent<Animator>();
    if (PlayOnStart) Play(*PlayOnStart);
}

void AnimationMixer::OnDestroy() {
    for (auto& l : _layers) l->Stop();
    // Cleared after the stops, so nothing still queued is raised later.
    _pending.clear();
}

Animator* AnimationMixer::GetAnimator() const { return gameObject().GetComponent<Animator>(); }

// Makes the missing layers up to the index: asking for 3 when only 0 exists adds 1, 2 and 3. Each
// is held by its own pointer, so references stay good when the list grows.
MixerLayer& AnimationMixer::Layer(int index) {
    if (index < 0) index = 0;
    while (static_cast<int>(_layers.size()) <= index) {
        _layers.push_back(std::unique_ptr<MixerLayer>(new MixerLayer(*this, static_cast<int>(_layers.size()))));
        // Bones may be bound already, and Evaluate reads the mask for each of them.
        _layers.back()->RefreshMask();
    }
    return *_layers[static_cast<size_t>(index)];
}

void AnimationMixer::Stop() {
    for (auto& l : _layers) l->Stop();
}

template <class T, class... A>
T* AnimationMixer::Own(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    _owned.push_back(std::move(p));
    return raw;
}

SingleClipState* AnimationMixer::CreateState(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return nullptr;
    return Own<SingleClipState>(*this, std::move(clip));
}
LinearBlendState* AnimationMixer::CreateLinearMixer() { return Own<LinearBlendState>(*this); }
Blend2DState* AnimationMixer::CreateMixer2D(Blend2DKind type) { return Own<Blend2DState>(*this, type); }
ManualBlendState* AnimationMixer::CreateManualMixer() { return Own<ManualBlendState>(*this); }

int AnimationMixer::BindBone(std::string_view name) {
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name) return static_cast<int>(i);
    // Missing names are remembered so the search and the warning happen once. A bone added later
    // under that name therefore stays unbound.
    for (const auto& m : _missingBones)
        if (m == name) return -1;
    Transform* t = transform().FindDeep(name);
    if (!t) {
        Log::Warning("AnimationMixer on '{}': no bone named '{}' under it", gameObject().Name(), name);
        _missingBones.emplace_back(name);
        return -1;
    }
    // The local pose at this moment becomes the rest pose, so a bone should be bound before
    // something else moves it.
    _bones.push_back({std::string(name), Ref<Transform>(t), t->LocalRotation(), t->LocalPosition(), false});
    const size_t n = _bones.size();
    _restRotations.push_back(t->LocalRotation());
    _finalRotation.resize(n);
    _finalPosition.resize(n);
    _scratch.rotation.resize(n);
    _scratch.rotationWeight.resize(n);
    _scratch.position.resize(n);
    _scratch.positionWeight.resize(n);
    for (auto& l : _layers) l->RefreshMask();
    return static_cast<int>(n - 1);
}

// There is no range check, so the -1 that BindBone returns for a missing bone must not be passed
// in.
Transform* AnimationMixer::Bone(int i) const { return _bones[static_cast<size_t>(i)].transform.Get(); }

void AnimationMixer::QueueEvent(AnimState* state, int named) { _pending.push_back({state, named}); }

void AnimationMixer::DispatchEvents() {
    if (_pending.empty()) return;
    // Handlers may play or stop states and so queue more events; those land in the other list and
    // wait for the next dispatch. Swapping also keeps the capacity of both lists.
    _dispatching.swap(_pending);
    for (const Pending& p : _dispatching) {
        if (p.named < 0) {
            p.state->OnEnd.Raise();
            continue;
        }
        // The cast requires that non-negative indices are queued only for single clip states.
        auto* clip = static_cast<SingleClipState*>(p.state);
        clip->_named[static_cast<size_t>(p.named)].event->Raise();
    }
    _dispatching.clear();
}

float AnimationMixer::CurveValue(std::string_view name) const {
    float value = 0;
    for (const auto& l : _layers) {
        float sum = 0, wsum = 0;
        for (const AnimState* s : l->_states)
            if (s->_weight > 0) s->AddCurve(name, s->_weight, sum, wsum);
        if (wsum <= 0) continue;
        // Each layer's average is laid over the value from below, by layer weight and by how much
        // of the layer carries the curve. With sum 0.25, wsum 0.25 and layer weight 1, a value of
        // 0 becomes 0.25.
        value += (sum / wsum - value) * (l->_weight * std::min(wsum, 1.0f));
    }
    return value;
}

float AnimationMixer::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    const AnimState* s = _layers[static_cast<size_t>(layer)]->_current;
    return s ? s->NormalizedTime() : 0.0f;
}

void AnimationMixer::Evaluate(float dt, float timeScale, Vector3& rootPosition, float& rootYaw) {
    // Set before the pause check, so a paused mixer reports no movement.
    rootPosition = Vec3Zero;
    rootYaw = 0;
    if (_paused) return;
    // Layer fades use the unscaled dt, so slowing playback does not stretch them.
    const float timeDt = dt * timeScale;
    const size_t nb = _bones.size();
    // Each update starts from the rest pose, so a bone no state animates returns to it instead of
    // keeping last frame's result.
    std::copy(_restRotations.begin(), _restRotations.end(), _finalRotation.begin());
    for (size_t b = 0; b < nb; ++b) _finalPosition[b] = _bones[b].restPosition;
    _scratch.reference = &_restRotations;

    for (size_t li = 0; li < _layers.size(); ++li) {
        MixerLayer& L = *_layers[li];
        if (L._fadeSpeed > 0 && L._weight != L._targetWeight) {
            L._weight = MoveTowards(L._weight, L._targetWeight, L._fadeSpeed * dt);
            if (std::abs(L._weight - L._targetWeight) < 1e-5f) L._weight = L._targetWeight;
            if (L._weight == L._targetWeight) {
                L._fadeSpeed = 0;
                if (L._weight <= 0) L.Stop();
            }
        }
        // Handlers never run in here (events are queued), so the list only shrinks below.
        for (size_t i = 0; i < L._states.size();) {
            AnimState* s = L._states[i];
            s->Update(dt, timeDt);
            // Both weights are tested because a state that is just starting to fade in also has
            // weight 0. After the erase, i already refers to the next state and is not advanced.
            if (s->_weight <= 0 && s->_targetWeight <= 0) {
                if (L._current == s) {
                    s->Interrupt();
                    L._current = nullptr;
                }
                s->_playing = false;
                s->_fadeSpeed = 0;
                s->_layer = -1;
                s->SetTime(0);
                L._states.erase(L._states.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        // Comes after the state updates, so time still runs and states still leave on an invisible
        // layer.
        if (L._weight <= 0 || L._states.empty()) continue;

        std::fill(_scratch.rotation.begin(), _scratch.rotation.end(), Vector4(0));
        std::fill(_scratch.rotationWeight.begin(), _scratch.rotationWeight.end(), 0.0f);
        std::fill(_scratch.position.begin(), _scratch.position.end(), Vec3Zero);
        std::fill(_scratch.positionWeight.begin(), _scratch.positionWeight.end(), 0.0f);
        float total = 0, yaw = 0;
        Vector3 root{0, 0, 0};
        for (AnimState* s : L._states) {
            const float w = s->_weight;
            if (w <= 0) continue;
            s->Accumulate(_scratch, w);
            total += w;
            root += s->_rootPosition * w;
            yaw += s->_rootYaw * w;
        }
        if (total <= 0) continue;
        // While states fade in, the layer covers the ones below only in part: a total of 0.25
        // covers a quarter. Totals above 1 during a cross-fade are capped.
        const float cover = std::min(total, 1.0f);
        for (size_t b = 0; b < nb; ++b) {
            const float lw = L._weight * L._boneMask[b] * cover;
            if (lw <= 0) continue;
            // Bones a state does not animate keep what the layers below made.
            const float rw = _scratch.rotationWeight[b];
            if (rw > 0) {
                Vector4 sum = _scratch.rotation[b];
                // If two states weigh 0.5 each and one animates this bone, rw is 0.5 of 1, and the
                // other half comes from the pose below.
                if (rw < total) {
                    Quaternion below = _finalRotation[b];
                    // Put on the same side as the rest rotation, the reference given to the
                    // states, so that the terms add up instead of cancelling.
                    if (glm::dot(below, _restRotations[b]) < 0) below = -below;
                    sum += ToVec4(below) * (total - rw);
                }
                _finalRotation[b] = Nlerp(_finalRotation[b], ToQuat(sum), lw);
            }
            const float pw = _scratch.positionWeight[b];
            if (pw > 0) {
                Vector3 sum = _scratch.position[b];
                if (pw < total) sum += _finalPosition[b] * (total - pw);
                _finalPosition[b] += (sum / total - _finalPosition[b]) * lw;
            }
        }
        // Root motion has no bone factor of its own; a mask without RootMotion shuts the layer out
        // of it entirely.
        const float rootW = L._weight * cover * (L._mask && !L._mask->RootMotion ? 0.0f : 1.0f);
        rootPosition += (root / total - rootPosition) * rootW;
        rootYaw += (yaw / total - rootYaw) * rootW;
    }

    for (size_t b = 0; b < nb; ++b) {
        Transform* t = _bones[b].transform.Get();
        if (!t) continue;
        t->SetLocalRotation(_finalRotation[b]);
        // Bones without the flag keep whatever local position they have.
        if (_bones[b].hasPosition) t->SetLocalPosition(_finalPosition[b]);
    }
    // Runs last, so handlers see the finished pose and can change layers without disturbing the
    // loops above.
    DispatchEvents();
}

}  // namespace eng
