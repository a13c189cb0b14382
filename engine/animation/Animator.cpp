/*
 * Runs enabled animators from one shared list and turns mixer output into events and movement. An
 * update lets the state graph choose states, evaluates the mixer, lets the graph raise its events,
 * then adds root motion to a pending world-space delta that a physics step hands over and clears.
 * Parameters sit in a plain vector searched by name; game code writes them and the graph reads
 * them by index.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationMixer.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// Enabled animators in enabling order; a slot is cleared (not erased) while a step walks it.
std::vector<Animator*>& EnabledList() {
    static std::vector<Animator*> list;
    return list;
}
int g_walking = 0;
bool g_dirty = false;

void Compact() {
    // Erasing moves later slots down, so a walk in progress would skip an animator. The outermost
    // step cleans up once the count is back to zero.
    if (g_walking > 0 || !g_dirty) return;
    auto& l = EnabledList();
    l.erase(std::remove(l.begin(), l.end(), nullptr), l.end());
    g_dirty = false;
}
}  // namespace

void Animator::Describe(Schema<Animator>& s) {
    s.Field("ApplyRootMotion", &Animator::ApplyRootMotion, "move this object by root motion when nobody listens")
        .Field("UpdateMode", &Animator::UpdateMode, "Normal (each frame) or AnimatePhysics (each physics step)")
        .Field("Speed", &Animator::Speed, "time scale of every state")
        .Field("Controller", &Animator::Controller, "state graph file (assets/animators/...) driving the mixer");
}

Animator::Animator() = default;
Animator::~Animator() = default;

AnimatorGraph* Animator::Graph() {
    if (!Controller) return nullptr;
    if (!_graph || &_graph->Controller() != Controller.get()) _graph = std::make_unique<AnimatorGraph>(*this, Controller);
    return _graph.get();
}

void Animator::OnCreate() {}

void Animator::OnEnable() {
    // Motion gathered before a disable is dropped here, so enabling again does not make the object
    // jump.
    _pendingPosition = Vec3Zero;
    _pendingRotation = QuatIdentity();
    EnabledList().push_back(this);
}

void Animator::OnDisable() {
    auto& l = EnabledList();
    auto it = std::find(l.begin(), l.end(), this);
    if (it != l.end()) {
        *it = nullptr;
        g_dirty = true;
    }
    Compact();
}

void Animator::OnDestroy() {}

AnimationMixer* Animator::Mixer() const {
    if (AnimationMixer* m = _mixer.Get()) return m;
    AnimationMixer* m = gameObject().GetComponent<AnimationMixer>();
    const_cast<Animator*>(this)->_mixer.Reset(m);
    return m;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    AnimationMixer* m = Mixer();
    return m ? m->NormalizedTime(layer) : 0.0f;
}

void Animator::UpdateAnimation(float dt) {
    AnimationMixer* m = Mixer();
    if (!m) return;
    Vector3 rootPosition;
    float rootYaw;
    AnimatorGraph* graph = Controller ? Graph() : nullptr;
    // The graph goes first so that transitions and speeds count in this evaluation, and again
    // afterwards because its events depend on the times the evaluation has reached. A paused mixer
    // skips both.
    if (graph && !m->IsPaused()) graph->BeforeEvaluate(*m);
    m->Evaluate(dt, Speed, rootPosition, rootYaw);
    if (graph && !m->IsPaused()) graph->AfterEvaluate();
    if (rootPosition != Vec3Zero || rootYaw != 0) {
        // The mixer's motion is relative to the object: turned 90 degrees about up, a step of (0,
        // 0, 1) is gathered as (1, 0, 0). The yaw is wrapped in r and its inverse for the same
        // reason, which matters when the object is tilted.
        const Quaternion r = transform().Rotation();
        _pendingPosition += r * rootPosition;
        if (rootYaw != 0) _pendingRotation = NormalizedQ(r * AngleAxis(rootYaw, Vec3Up) * Inverse(r) * _pendingRotation);
    }
    OnAnimated.Raise();
    if (OnAnimatorIK.Count() > 0)
        for (int i = 0; i < m->LayerCount(); ++i)
            if (m->Layer(i).ApplyAnimatorIK) OnAnimatorIK.Raise(i);
}

void Animator::DeliverRootMotion() {
    // The pending delta is copied and cleared before the event, so motion added by a listener
    // waits for the next delivery and the Delta getters already give the new values.
    const Vector3 dp = _pendingPosition;
    const Quaternion dq = _pendingRotation;
    _pendingPosition = Vec3Zero;
    _pendingRotation = QuatIdentity();
    _lastDeltaPosition = dp;
    _lastDeltaRotation = dq;
    if (OnRootMotion.Count() > 0) {
        OnRootMotion.Raise(dp, dq);
    } else if (ApplyRootMotion) {
        Transform& t = transform();
        t.SetPosition(t.Position() + dp);
        t.SetRotation(dq * t.Rotation());
    }
}

void Animator::FrameStepAll(float dt) {
    auto& l = EnabledList();
    ++g_walking;
    // Indexing with a fresh size lets animators be enabled during the walk: growth may move the
    // vector, and the new entry is reached in the same step.
    for (size_t i = 0; i < l.size(); ++i)
        if (Animator* a = l[i]; a && a->UpdateMode == AnimatorUpdateMode::Normal) a->UpdateAnimation(dt);
    --g_walking;
    Compact();
}

void Animator::PhysicsStepAll(float dt) {
    auto& l = EnabledList();
    ++g_walking;
    for (size_t i = 0; i < l.size(); ++i)
        if (Animator* a = l[i]; a && a->UpdateMode == AnimatorUpdateMode::AnimatePhysics) a->UpdateAnimation(dt);
    // A second pass, so that every AnimatePhysics update is done before the first delivery. It
    // covers Normal mode too: two frames of 0.02 before one physics step arrive as 0.04.
    for (size_t i = 0; i < l.size(); ++i)
        if (Animator* a = l[i]) a->DeliverRootMotion();
    --g_walking;
    Compact();
}

size_t Animator::EnabledCount() {
    size_t n = 0;
    for (Animator* a : EnabledList())
        if (a) ++n;
    return n;
}

// ---- parameters ----

Animator::Parameter* Animator::Find(std::string_view name) {
    for (auto& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}
const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const auto& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}
Animator::Parameter& Animator::Ensure(std::string_view name, AnimatorParameterType type) {
    // The type counts only when the name is new. The returned reference lasts until another
    // parameter is added, since the vector may move.
    if (Parameter* p = Find(name)) return *p;
    _parameters.push_back({std::string(name), type});
    return _parameters.back();
}

void Animator::SetFloat(std::string_view name, float value) { Ensure(name, AnimatorParameterType::Float).f = value; }
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) { Ensure(name, AnimatorParameterType::Bool).b = value; }
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    Parameter& p = Ensure(name, AnimatorParameterType::Int);
    p.i = value;
    // Kept in both fields so that GetFloat, or a parameter declared Float, reads the same number.
    p.f = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? (p->type == AnimatorParameterType::Int ? p->i : static_cast<int>(p->f)) : 0;
}
void Animator::SetTrigger(std::string_view name) { Ensure(name, AnimatorParameterType::Trigger).b = true; }
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name)) p->b = false;
}
bool Animator::GetTrigger(std::string_view name) const { return GetBool(name); }
bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = Find(name);
    if (!p || !p->b) return false;
    p->b = false;
    return true;
}
bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

}  // namespace eng
