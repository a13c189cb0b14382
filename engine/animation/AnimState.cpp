/*
 * Moves animation states through time and turns them into weighted bone, curve and root motion
 * contributions. An update steps the fade, then the blend parameter, then time; moving a clip also
 * gathers root motion and queues its named events on the mixer instead of raising them on the
 * spot. Blend states first derive child weights from their parameter, then move their clips, and
 * multiply those weights in when the pose is summed. Ends and interruptions are numbered from one
 * counter in a signal shared with waits, so a wait can tell which came first even after the state
 * is destroyed.
 */
#include "engine/animation/AnimState.h"

#include <cmath>
#include <limits>

#include "engine/animation/AnimationMixer.h"

namespace eng {

// ---- waits ----

StateEndWait::StateEndWait(std::shared_ptr<StateSignal> s, CancellationToken token)
    : Wait{Kind::Condition, DelayKind::GameTime, TaskPhase::LateUpdate, 0, std::move(token)}, signal(std::move(s)) {
    cond = &StateEndWait::Check;
    // Ends and interruptions up to this serial are ignored: starting at 5, the wait is finished by
    // number 6 or later.
    ends0 = signal->serial;
}

// Whichever came first after the wait began decides: the end (true) or a replacement (false).
bool StateEndWait::Check(void* self) {
    // With a start of 5, an end at 6 and an interruption at 7 give true; an interruption at 6 and
    // an end at 7 give false.
    auto* w = static_cast<StateEndWait*>(self);
    const StateSignal& s = *w->signal;
    const bool ended = s.endSerial > w->ends0;
    const bool replaced = s.interruptSerial > w->ends0;
    if (ended && (!replaced || s.endSerial < s.interruptSerial)) {
        w->result = true;
        return true;
    }
    if (replaced) {
        w->result = false;
        return true;
    }
    return false;
}

// ---- AnimState ----

AnimState::AnimState(AnimationMixer& mixer) : _mixer(&mixer), _signal(std::make_shared<StateSignal>()) {}

AnimState::~AnimState() {
    // Pending waits then finish with false; they co-own the signal, so they can still read it once
    // the state is gone.
    Interrupt();
    _signal->alive = false;
}

void AnimState::SetWeight(float w) {
    _weight = std::max(0.0f, w);
    // The target follows the weight and the speed drops to 0, otherwise the next update would
    // carry on with the old fade.
    _targetWeight = _weight;
    _fadeSpeed = 0;
}

void AnimState::StartFade(float target, float duration, FadeKind mode) {
    target = std::max(0.0f, target);
    _targetWeight = target;
    if (duration <= 0) {
        _weight = target;
        _fadeSpeed = 0;
        return;
    }
    // A fixed speed is that of a full 0 to 1 fade. From 0.5 to 1 with a duration of 0.2 it runs at
    // 5 per second and takes 0.1 s; the other mode runs at 2.5 and takes the whole 0.2 s.
    _fadeSpeed = mode == FadeKind::FixedSpeed ? 1.0f / duration : std::abs(target - _weight) / duration;
    if (_fadeSpeed <= 0) _weight = target;
}

float AnimState::NormalizedTime() const {
    const float len = Length();
    // A zero length gives 0 instead of a division by zero, so such a state does not reach 1 and
    // reports no end.
    return len > 0 ? static_cast<float>(Time() / len) : 0.0f;
}

void AnimState::SetNormalizedTime(float n) { SetTime(static_cast<double>(n) * Length()); }

void AnimState::Stop() {
    Interrupt();
    // A state that is on no layer has index -1 and skips the detach.
    if (_layer >= 0 && _mixer) _mixer->Layer(_layer).Detach(this);
    _weight = _targetWeight = _fadeSpeed = 0;
    _playing = false;
    // SetTime assigns the time directly, so the rewind queues no events and makes no root motion.
    SetTime(0);
}

StateEndWait AnimState::WaitEnd(CancellationToken token) { return StateEndWait(_signal, std::move(token)); }

void AnimState::Interrupt() {
    // Ends use the same counter, which is what makes the two serials comparable. OnEnd is not
    // raised here.
    _signal->serial++;
    _signal->interruptSerial = _signal->serial;
}

void AnimState::Update(float fadeDt, float timeDt) {
    // Fades and parameter tweens run on fadeDt, before the playing check, so they go on while the
    // state is paused and ignore its speed.
    if (_fadeSpeed > 0 && _weight != _targetWeight) {
        _weight = MoveTowards(_weight, _targetWeight, _fadeSpeed * fadeDt);
        // A fade of a stated duration ends on that frame despite float steps.
        if (std::abs(_weight - _targetWeight) < 1e-5f) _weight = _targetWeight;
        if (_weight == _targetWeight) _fadeSpeed = 0;
    }
    // Must come before AdvanceTime, where blend states compute child weights from the parameter
    // this step may change.
    StepParameters(fadeDt);
    // Cleared before the paused return, or a paused state would repeat its last root motion on
    // each update.
    _rootPosition = Vec3Zero;
    _rootYaw = 0;
    if (!_playing) return;
    const float before = NormalizedTime();
    AdvanceTime(timeDt * _speed);
    const float after = NormalizedTime();
    // Only the forward crossing counts: 0.98 to 1.01 is an end, 1.01 to 1.04 is not, and one long
    // step from 0.9 to 2.3 is a single end.
    if (before < 1 && after >= 1) {
        _signal->serial++;
        _signal->endSerial = _signal->serial;
        // Waits see the end even while the state fades out, but OnEnd needs a target weight above
        // 0. Slot -1 stands for OnEnd; named events use their index from 0 up.
        if (_targetWeight > 0 && OnEnd.Count() > 0) _mixer->QueueEvent(this, -1);
    }
}

// ---- SingleClipState ----

SingleClipState::SingleClipState(AnimationMixer& mixer, std::shared_ptr<AnimationClip> clip) : AnimState(mixer), _clip(std::move(clip)) {
    _rotationBones.reserve(_clip->Rotations.size());
    // Tracks without a bone keep their -1 entry, so index i here stays the index of the clip's
    // track i.
    for (const auto& t : _clip->Rotations) _rotationBones.push_back(mixer.BindBone(t.bone));
    _positionBones.reserve(_clip->Positions.size());
    for (const auto& t : _clip->Positions) {
        int b = mixer.BindBone(t.bone);
        if (b >= 0) mixer._bones[static_cast<size_t>(b)].hasPosition = true;
        _positionBones.push_back(b);
    }
}

Event<>& SingleClipState::OnEvent(std::string_view name) {
    for (auto& n : _named)
        if (n.name == name) return *n.event;
    // The event sits behind a unique_ptr so the returned reference survives growth of the vector.
    // Entries are appended at the back, which keeps slot numbers already queued valid.
    _named.push_back({std::string(name), std::make_unique<Event<>>()});
    return *_named.back().event;
}

float SingleClipState::CurveValue(std::string_view name) const {
    const CurveTrack* c = _clip->FindCurve(name);
    return c ? _clip->SampleCurve(*c, _clip->LocalTime(_time)) : 0.0f;
}

void SingleClipState::AdvanceTime(float dt) { MoveTo(_time + dt); }

void SingleClipState::MoveTo(double next) {
    const double prev = _time;
    _time = next;
    _clip->RootDelta(prev, next, _rootPosition, _rootYaw);
    // Moving backwards still yields root motion, but no events.
    if (next <= prev || _named.empty() || _clip->Events.empty()) return;
    // A blend child without weight stays silent; a state played directly fires its events whatever
    // its weight.
    if (_parent && _weight <= 0) return;
    const double len = _clip->Length;
    for (const ClipEvent& e : _clip->Events) {
        int slot = -1;
        for (size_t i = 0; i < _named.size(); ++i)
            if (_named[i].name == e.name) slot = static_cast<int>(i);
        if (slot < 0 || _named[static_cast<size_t>(slot)].event->Count() == 0) continue;
        if (!_clip->Loop) {
            // The range includes prev and excludes next, so an event exactly on a frame boundary
            // fires once, in the following update.
            if (prev <= e.time && e.time < next) _mixer->QueueEvent(this, slot);
            continue;
        }
        // Every cycle's occurrence in [prev, next); a huge step fires a few, not thousands.
        double t = std::ceil((prev - e.time) / len) * len + e.time;
        // Rounding may leave t just under prev, hence the extra cycle. With length 1, an event at
        // 0.25 and a move from 1.9 to 2.3, t is 2.25 and fires once.
        if (t < prev) t += len;
        for (int n = 0; t < next && n < 4; t += len, ++n) _mixer->QueueEvent(this, slot);
    }
}

void SingleClipState::Accumulate(PoseBuffer& pose, float weight) const {
    const float t = _clip->LocalTime(_time);
    const auto& ref = *pose.reference;
    for (size_t i = 0; i < _rotationBones.size(); ++i) {
        const int b = _rotationBones[i];
        if (b < 0) continue;
        Quaternion q = _clip->SampleRotation(_clip->Rotations[i], t);
        // q and -q are the same rotation, but at half weight each they would sum to zero. Flipping
        // towards the reference pose puts the contributions of different clips on the same side.
        if (glm::dot(q, ref[static_cast<size_t>(b)]) < 0) q = -q;
        pose.rotation[static_cast<size_t>(b)] += Vector4(q.x, q.y, q.z, q.w) * weight;
        // The weighted sum is not a unit quaternion; the total weight per bone is kept beside it.
        pose.rotationWeight[static_cast<size_t>(b)] += weight;
    }
    for (size_t i = 0; i < _positionBones.size(); ++i) {
        const int b = _positionBones[i];
        if (b < 0) continue;
        pose.position[static_cast<size_t>(b)] += _clip->SamplePosition(_clip->Positions[i], t) * weight;
        pose.positionWeight[static_cast<size_t>(b)] += weight;
    }
}

void SingleClipState::AddCurve(std::string_view name, float weight, float& sum, float& wsum) const {
    const CurveTrack* c = _clip->FindCurve(name);
    // A clip without the curve leaves wsum alone too, so it does not count as a value of 0.
    if (!c) return;
    sum += weight * _clip->SampleCurve(*c, _clip->LocalTime(_time));
    wsum += weight;
}

// ---- BlendState ----

SingleClipState* BlendState::AddChild(std::shared_ptr<AnimationClip> clip, bool synced) {
    auto c = std::make_unique<SingleClipState>(*_mixer, std::move(clip));
    c->_parent = this;
    c->_playing = true;
    // A synced child joins at the shared phase: at 0.5, a 2 s clip starts at 1 s.
    c->_time = synced ? _normalized * c->Length() : 0.0;
    _children.push_back(std::move(c));
    _synced.push_back(synced ? 1 : 0);
    return _children.back().get();
}

// Only the flag changes here; the child's time follows at the next advance or SetTime. The index
// must be valid.
void BlendState::SetSynchronized(int child, bool synced) { _synced[static_cast<size_t>(child)] = synced ? 1 : 0; }

float BlendState::Length() const {
    float wl = 0, w = 0;
    float first = 0;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!_synced[i]) continue;
        const float len = _children[i]->Length();
        if (first == 0) first = len;
        // Weighted mean of the synced lengths: 1 s at weight 0.25 and 2 s at 0.75 give 1.75 s.
        wl += _children[i]->_weight * len;
        w += _children[i]->_weight;
    }
    if (w > 1e-6f) return wl / w;
    // Without any weight, the first synced child with a length decides, then simply the first
    // child.
    if (first > 0) return first;
    return _children.empty() ? 0.0f : _children[0]->Length();
}

bool BlendState::IsLooping() const { return !_children.empty() && _children[0]->IsLooping(); }

void BlendState::SetTime(double seconds) {
    const float len = Length();
    _normalized = len > 0 ? seconds / len : 0.0;
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->_time = _synced[i] ? _normalized * _children[i]->Length() : seconds;
}

void BlendState::AdvanceTime(float dt) {
    // Weights come first because Length depends on them, and the phase step below divides by it.
    RecalculateWeights();
    const float len = Length();
    // At a length of 1.75 s, a dt of 0.035 adds 0.02, so each synced clip moves 2% of its own
    // length and they stay in step.
    if (len > 0) _normalized += dt / len;
    _rootPosition = Vec3Zero;
    _rootYaw = 0;
    for (size_t i = 0; i < _children.size(); ++i) {
        SingleClipState& c = *_children[i];
        // Children without weight are moved too, so they are in phase when they blend in. A synced
        // child's own speed has no effect.
        if (_synced[i]) c.MoveTo(_normalized * c.Length());
        else c.MoveTo(c._time + static_cast<double>(dt) * c._speed);
        _rootPosition += c._rootPosition * c._weight;
        _rootYaw += c._rootYaw * c._weight;
    }
}

void BlendState::Accumulate(PoseBuffer& pose, float weight) const {
    for (const auto& c : _children)
        if (c->_weight > 0) c->Accumulate(pose, weight * c->_weight);
}

void BlendState::AddCurve(std::string_view name, float weight, float& sum, float& wsum) const {
    for (const auto& c : _children)
        if (c->_weight > 0) c->AddCurve(name, weight * c->_weight, sum, wsum);
}

void BlendState::StartTween(const Vector2& from, const Vector2& to, float duration) {
    _tweenFrom = from;
    _tweenTo = to;
    _tweenDuration = duration;
    _tweenElapsed = 0;
    _tweening = true;
}

bool BlendState::StepTween(float dt, Vector2& value) {
    if (!_tweening) return false;
    _tweenElapsed += dt;
    // Clamped so a long frame cannot overshoot; a zero duration finishes at once.
    const float t = _tweenDuration > 0 ? std::min(1.0f, _tweenElapsed / _tweenDuration) : 1.0f;
    value = _tweenFrom + (_tweenTo - _tweenFrom) * t;
    // The finishing step still returns true, so the caller stores the final value; when false is
    // returned, value is left untouched.
    if (t >= 1) _tweening = false;
    return true;
}

// ---- LinearBlendState ----

SingleClipState* LinearBlendState::Add(std::shared_ptr<AnimationClip> clip, float threshold, bool synced) {
    SingleClipState* c = AddChild(std::move(clip), synced);
    _thresholds.push_back(threshold);
    // Keep children sorted by threshold (insertion from the back).
    for (size_t i = _thresholds.size() - 1; i > 0 && _thresholds[i - 1] > _thresholds[i]; --i) {
        // Thresholds, children and sync flags are matched by index and must move together. Adding
        // 1 to 0 and 2 swaps once, giving 0, 1, 2; the returned pointer stays valid because only
        // the owners swap.
        std::swap(_thresholds[i - 1], _thresholds[i]);
        std::swap(_children[i - 1], _children[i]);
        std::swap(_synced[i - 1], _synced[i]);
    }
    RecalculateWeights();
    return c;
}

void LinearBlendState::SetParameter(float p) {
    _parameter = p;
    // A running tween would overwrite the new value on its next step.
    _tweening = false;
    RecalculateWeights();
}

void LinearBlendState::TweenParameter(float target, float duration) {
    if (duration <= 0) {
        SetParameter(target);
        return;
    }
    // The single parameter travels in x of the shared 2D tween.
    StartTween({_parameter, 0}, {target, 0}, duration);
}

void LinearBlendState::StepParameters(float dt) {
    Vector2 v;
    if (StepTween(dt, v)) _parameter = v.x;
}

void LinearBlendState::RecalculateWeights() {
    const size_t n = _children.size();
    if (n == 0) return;
    for (auto& c : _children) c->_weight = 0;
    const float p = _parameter;
    // Outside the threshold range the nearest end child plays alone; nothing is extrapolated.
    if (n == 1 || p <= _thresholds[0]) {
        _children[0]->_weight = 1;
        return;
    }
    if (p >= _thresholds[n - 1]) {
        _children[n - 1]->_weight = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = _thresholds[i], b = _thresholds[i + 1];
        if (p >= a && p < b) {
            // Between thresholds 1 and 3, a parameter of 1.5 gives f = 0.25, so the weights are
            // 0.75 and 0.25.
            const float f = b > a ? (p - a) / (b - a) : 1.0f;
            _children[i]->_weight = 1 - f;
            _children[i + 1]->_weight = f;
            return;
        }
    }
}

// ---- Blend2DState ----

SingleClipState* Blend2DState::Add(std::shared_ptr<AnimationClip> clip, const Vector2& position, bool synced) {
    SingleClipState* c = AddChild(std::move(clip), synced);
    // The point must be stored before the weights are computed, which read one point per child.
    _points.push_back(position);
    RecalculateWeights();
    return c;
}

void Blend2DState::SetParameter(const Vector2& p) {
    _parameter = p;
    _tweening = false;
    RecalculateWeights();
}

void Blend2DState::TweenParameter(const Vector2& target, float duration) {
    if (duration <= 0) {
        SetParameter(target);
        return;
    }
    StartTween(_parameter, target, duration);
}

void Blend2DState::StepParameters(float dt) {
    Vector2 v;
    if (StepTween(dt, v)) _parameter = v;
}

namespace {
// Angle from a to b in radians, positive counterclockwise: (1,0) to (0,1) gives half pi.
float SignedAngle2D(const Vector2& a, const Vector2& b) { return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y); }
}  // namespace

// Gradient band interpolation: each child's weight is its smallest influence against every other
// child; the directional form measures in (magnitude, angle) so directions blend around a circle.
void Blend2DState::RecalculateWeights() {
    const size_t n = _children.size();
    if (n == 0) return;
    constexpr float kAngleScale = 2.0f;
    constexpr float kEps = 1e-5f;
    const Vector2 p = _parameter;
    const float mp = glm::length(p);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 pi = _points[i];
        float w = std::numeric_limits<float>::infinity();
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const Vector2 pj = _points[j];
            Vector2 vij, vip;
            if (_type == Blend2DKind::Cartesian) {
                vij = pj - pi;
                vip = p - pi;
            } else {
                const float mi = glm::length(pi), mj = glm::length(pj);
                const float avg = (mi + mj) * 0.5f;
                // Two children at the centre have no radius to scale by, and dividing by avg would
                // fail.
                if (avg < kEps) continue;
                float aij, aip;
                if (mi < kEps) {  // the centre blends out by magnitude alone
                    aij = aip = 0;
                } else if (mj < kEps) {
                    // The centre has no direction, so the parameter's angle serves for both. At
                    // child i's own radius but 1 radian off, its influence against the centre is
                    // 0.5.
                    aij = aip = mp < kEps ? 0.0f : SignedAngle2D(pi, p);
                } else {
                    aij = SignedAngle2D(pi, pj);
                    aip = mp < kEps ? 0.0f : SignedAngle2D(pi, p);
                }
                // Dividing by the mean radius makes the magnitude difference independent of the
                // parameter's scale, so it can be combined with an angle.
                vij = {(mj - mi) / avg, aij * kAngleScale};
                vip = {(mp - mi) / avg, aip * kAngleScale};
            }
            const float d = glm::dot(vij, vij);
            // Children on the same point are not compared, which avoids a zero division; they end
            // up with equal weights.
            if (d < kEps) continue;
            // Influence is 1 at the child's own point and 0 at the other's. In Cartesian form,
            // from (0,0) towards (2,0), a parameter of (0.5,0) gives 1 - 1/4 = 0.75.
            w = std::min(w, 1.0f - glm::dot(vip, vij) / d);
        }
        // Still infinite means there was no other child to compare with.
        if (!std::isfinite(w)) w = 1;
        w = std::max(0.0f, w);
        _children[i]->_weight = w;
        total += w;
    }
    if (total > kEps) {
        for (auto& c : _children) c->_weight /= total;
        return;
    }
    // Outside every band: the nearest child.
    size_t best = 0;
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < n; ++i) {
        const float d = glm::length(_points[i] - p);
        // The strict comparison lets the earlier child win a tie.
        if (d < bestD) {
            bestD = d;
            best = i;
        }
        _children[i]->_weight = 0;
    }
    _children[best]->_weight = 1;
}

// ---- ManualBlendState ----

SingleClipState* ManualBlendState::Add(std::shared_ptr<AnimationClip> clip, float weight) {
    // Children start unsynced and run on their own time and speed; while none is synced, the first
    // child's length sets this state's end.
    SingleClipState* c = AddChild(std::move(clip), false);
    c->_weight = std::max(0.0f, weight);
    return c;
}

void ManualBlendState::SetChildWeight(int child, float w) {
    _children[static_cast<size_t>(child)]->_weight = std::max(0.0f, w);
}

}  // namespace eng
