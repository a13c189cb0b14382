/*
 * Passes component requests on to the systems that carry them out: enabling goes to the World,
 * routines to Routines and delayed calls to Invokes. It also makes the cancellation source behind
 * DestroyToken on first request, and keeps the process-wide list of types that name lookups
 * search. Muting contacts moves a shared version number, so caches can tell they are stale.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Invoke.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace eng {

namespace detail {
const TypeInfo& ComponentRootType() {
    // Built once and never freed, so references and base pointers to it stay valid even while
    // statics are torn down.
    static const TypeInfo* t = [] {
        auto* i = new TypeInfo();
        i->name = "Component";
        i->isComponent = true;
        i->base = &ObjectRootType();
        return i;
    }();
    return *t;
}
const TypeInfo& ObjectRootType() {
    static const TypeInfo* t = [] {
        auto* i = new TypeInfo();
        i->name = "Object";
        return i;
    }();
    return *t;
}
}  // namespace detail

Component::~Component() { CancelDestroyToken(*this); }

void Component::MuteContacts(bool muted) {
    if (_contactsMuted == muted) return;
    _contactsMuted = muted;
    ++GameObject::s_componentsVersion;  // who listens is cached against it
}

uint8_t Component::ContactWants() const {
    // Muting clears just these four bits; the step kinds and kWantsBeforeDestroy pass through
    // unchanged.
    constexpr uint8_t kContacts = kWantsCollision | kWantsCollisionStay | kWantsTrigger | kWantsTriggerStay;
    const uint8_t w = Type().wants;
    return _contactsMuted ? static_cast<uint8_t>(w & ~kContacts) : w;
}

const TypeInfo& Component::Type() const { return detail::ComponentRootType(); }

void Component::SetEnabled(bool enabled) {
    // Without a World the flag alone changes, and no enabling or disabling step runs from here.
    if (World* w = World::TryGet()) w->SetComponentEnabled(*this, enabled);
    else _enabled = enabled;
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

void Component::Invoke(std::string_view operation, float delay) { Invokes::Add(this, operation, delay); }
void Component::CancelInvoke(std::string_view operation) { Invokes::Cancel(this, operation); }
void Component::CancelInvoke() { Invokes::CancelAll(this); }
bool Component::IsInvoking(std::string_view operation) const { return Invokes::IsPending(this, operation); }

CancellationToken Component::DestroyToken() {
    if (!_destroySource) {
        auto* src = new CancellationTokenSource();
        // A component being torn down before it was ever created gets a token that is already
        // cancelled.
        if (_destroying && !_created) src->Cancel();
        _destroySource = src;
    }
    return static_cast<CancellationTokenSource*>(_destroySource)->Token();
}

void CancelDestroyToken(Component& c) {
    // With the pointer cleared below, a second call does nothing; the destructor calls this
    // whether or not it ran before.
    if (!c._destroySource) return;
    auto* src = static_cast<CancellationTokenSource*>(c._destroySource);
    src->Cancel();
    delete src;
    c._destroySource = nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

namespace {
std::vector<const TypeInfo*>& Types() {
    static std::vector<const TypeInfo*> t;
    return t;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo& t) {
    // Compares addresses, not names: two types sharing a name are both kept, and Find returns the
    // one added first.
    for (const TypeInfo* e : Types())
        if (e == &t) return;
    Types().push_back(&t);
}
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const TypeInfo* e : Types())
        if (e->name == name) return e;
    // Lets Transform be found by name even if it was never added to the list.
    if (name == "Transform") return &TypeOf<Transform>();
    return nullptr;
}
std::vector<const TypeInfo*> TypeRegistry::All() { return Types(); }

}  // namespace eng
