// Contacts of a step: every touching collider pair is gathered from Bullet's manifolds, sorted
// by collider ids (so the order does not depend on memory), compared with the previous step,
// and delivered after the whole step was read. Listeners may destroy objects, disable
// colliders or run queries: events hold handles and are re-checked before each call.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kTouch = 0.01f;        // solid contacts count from this separation
constexpr float kTriggerTouch = 1e-4f;  // triggers need overlap

template <class F>
void ForReceivers(GameObject& o, uint8_t wants, F&& f) {
    // Components added by a listener are not called for this event.
    const size_t n = o.Components().size();
    for (size_t i = 0; i < n && i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (!c->Alive() || !c->Created() || !(c->ContactWants() & wants)) continue;
        f(*c);
    }
}

// Where Bullet keeps an object's user pointer and its activation, to fetch them ahead of a walk
// over manifolds.
struct UserField : btCollisionObject {
    static const void* In(const btCollisionObject* o) { return &(o->*(&UserField::m_userObjectPointer)); }
};
struct ActivationField : btCollisionObject {
    static const void* Of(const btCollisionObject* o) { return &(o->*(&ActivationField::m_activationState1)); }
};

// The contact pass chases each manifold's objects, their states and colliders, all scattered
// over the heap; a crowd's thousands of manifolds miss the cache at each, so those of the
// manifolds a few places on are asked for early.
// (Inlined by force, or the compiler drops a call that only prefetches.)
[[gnu::always_inline]] inline void FetchManifoldsAhead(btPersistentManifold* const* manifolds, int i, int n) {
    if (i + 8 < n) {
        // Its count and bodies sit at its end, past the four points, and then its first point.
        const btPersistentManifold* m = manifolds[i + 8];
        const char* tail = reinterpret_cast<const char*>(&m->m_companionIdA);
        __builtin_prefetch(tail - 32);
        __builtin_prefetch(tail);
        __builtin_prefetch(&m->getContactPoint(0).m_distance1);
        __builtin_prefetch(&m->getContactPoint(0).m_index0);
    }
    if (i + 4 < n && manifolds[i + 4]->getNumContacts() > 0) {
        __builtin_prefetch(UserField::In(manifolds[i + 4]->getBody0()));
        __builtin_prefetch(UserField::In(manifolds[i + 4]->getBody1()));
    }
    if (i + 2 < n && manifolds[i + 2]->getNumContacts() > 0) {
        for (const btCollisionObject* o : {manifolds[i + 2]->getBody0(), manifolds[i + 2]->getBody1()}) {
            if (o->getUserIndex() == kTagBody)
                __builtin_prefetch(&static_cast<const BodyState*>(o->getUserPointer())->single);
            else if (o->getUserIndex() == kTagCollider)
                __builtin_prefetch(o->getUserPointer());
        }
    }
}

uint8_t EnterExitWants(bool trigger) { return trigger ? kWantsTrigger : kWantsCollision; }
uint8_t StayWants(bool trigger) { return trigger ? kWantsTriggerStay : kWantsCollisionStay; }
}  // namespace

uint8_t PhysicsWorld::Receivers(Collider& c) const {
    ColliderState& cs = *c.State();
    // Known while no object gained or lost a component and the collider kept its body.
    if (cs.receiversVersion == GameObject::ComponentsVersion() && cs.receiversBody == cs.attached) return cs.receivers;
    cs.receiversVersion = GameObject::ComponentsVersion();
    cs.receiversBody = cs.attached;
    GameObject& own = c.gameObject();
    GameObject* body = cs.attached ? &cs.attached->gameObject() : nullptr;
    if (body == &own) body = nullptr;
    // The contact handlers the components' types override.
    auto listens = [](GameObject& o) {
        uint8_t w = 0;
        for (auto& comp : o.Components()) w |= comp->ContactWants();
        return static_cast<uint8_t>(w & (kWantsCollision | kWantsCollisionStay | kWantsTrigger | kWantsTriggerStay));
    };
    cs.receivers = static_cast<uint8_t>(listens(own) | (body ? listens(*body) : 0));
    return cs.receivers;
}

Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

void PhysicsWorld::ForgetPairsOf(const Collider* c) {
    // Null out rather than erase: delivery may be walking these lists by index.
    for (auto* list : {&_pairs, &_prevPairs, &_exitPairs})
        for (Pair& p : *list)
            if (p.a == c || p.b == c) p.a = p.b = nullptr;
}

Vector3 PhysicsWorld::VelocityOf(const Collider& c) const {
    const ColliderState* cs = c.State();
    if (!cs || !cs->attached || !cs->attached->State()) return Vector3(0);
    const BodyState& s = *cs->attached->State();
    if (!s.rb) return Vector3(0);
    return s.kinematicInWorld ? FromBt(s.rb->getLinearVelocity()) : s.preStepVelocity;
}

void PhysicsWorld::ReadPoints(Pair& p) {
    // Read before delivery starts: the manifolds stay as the step left them until then.
    p.pointsAt = static_cast<uint32_t>(_points.size());
    p.count = 0;
    p.impulseOnA = Vector3(0);
    const float touch = p.trigger ? kTriggerTouch : kTouch;
    for (uint32_t o = p.firstManifold; o < p.firstManifold + p.manifolds; ++o) {
        const Touching& t = _staging[_order[o].second];
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(t.manifold);
        const int np = m->getNumContacts();
        // Summed per manifold first, as merging adds whole manifolds.
        Vector3 impulse(0, 0, 0);
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() >= touch) continue;
            // Bullet's normal points from body 1 toward body 0.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            if (t.swap) n = -n;
            impulse += n * pt.getAppliedImpulse();
            if (p.count < Collision::kMaxContacts) {
                _points.push_back({(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f, n,
                                   pt.getDistance()});
                ++p.count;
            }
        }
        p.impulseOnA += impulse;
    }
}

void PhysicsWorld::ProcessContacts() {
    _prevPairs.swap(_pairs);
    _pairs.clear();
    _staging.clear();
    _order.clear();
    _exitPairs.clear();
    _events.clear();
    _points.clear();

    // Gather only which manifolds touch; points are read later, for pairs with events.
    const int manifolds = _dispatcher->getNumManifolds();
    btPersistentManifold* const* all = manifolds ? _dispatcher->getInternalManifoldPointer() : nullptr;
    std::vector<ManifoldMemo>& memos = _memos->memo;
    std::vector<uint8_t>& kept = _memos->kept;
    const auto epoch = static_cast<uint32_t>(1 + _structureVersion + GameObject::ComponentsVersion() + ObjectTable::Retirements());
    const auto step = static_cast<int32_t>(_steps - 1);
    // A memo holds while the structure stands and neither object was awake at a step since it
    // was read; unwatched objects (static, or trigger objects riding a body) must sleep now.
    auto holds = [&](int i) {
        const ManifoldMemo& mm = memos[static_cast<size_t>(i)];
        return mm.manifold == all[i] && mm.epoch == epoch &&
               (mm.watched0 ? mm.o0->getUserIndex3() <= mm.step : !mm.o0->isActive()) &&
               (mm.watched1 ? mm.o1->getUserIndex3() <= mm.step : !mm.o1->isActive());
    };
    // What a manifold says: whether its colliders touch closely enough, and who they are.
    auto read = [&](const btPersistentManifold* m) {
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ManifoldMemo mm{m, o0, o1, nullptr, nullptr, 0, epoch, step};
        const int np = m->getNumContacts();
        if (np == 0) return mm;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = ColliderOf(o0, first.m_index0);
        Collider* c1 = ColliderOf(o1, first.m_index1);
        if (!c0 || !c1 || c0 == c1 || !c0->State() || !c1->State()) return mm;
        // Pairs nobody listens to are not followed.
        if (!(Receivers(*c0) | Receivers(*c1))) return mm;
        const ColliderState& s0 = *c0->State();
        const ColliderState& s1 = *c1->State();
        const bool trigger = s0.trigger || s1.trigger;
        const float touch = trigger ? kTriggerTouch : kTouch;
        int k = 0;
        while (k < np && m->getContactPoint(k).getDistance() >= touch) ++k;
        if (k == np || !c0->Alive() || !c1->Alive()) return mm;
        mm.touching = true;
        mm.trigger = trigger;
        mm.swap = s0.id > s1.id;
        mm.a = mm.swap ? c1 : c0;
        mm.b = mm.swap ? c0 : c1;
        mm.key = mm.swap ? (static_cast<uint64_t>(s1.id) << 32) | s0.id : (static_cast<uint64_t>(s0.id) << 32) | s1.id;
        return mm;
    };
    if (kept.size() != static_cast<size_t>(manifolds) || memos.size() != kept.size()) {
        memos.resize(static_cast<size_t>(manifolds));
        kept.assign(static_cast<size_t>(manifolds), 0);
    }
    for (int i = 0; i < manifolds; ++i) {
        if (i + 8 < manifolds && kept[static_cast<size_t>(i + 8)]) {
            const ManifoldMemo& ahead = memos[static_cast<size_t>(i + 8)];
            for (const btCollisionObject* o : {ahead.o0, ahead.o1}) {
                __builtin_prefetch(ActivationField::Of(o));
                __builtin_prefetch(UserField::In(o));
            }
        }
        if (kept[static_cast<size_t>(i)]) {
            if (holds(i)) {
                const ManifoldMemo& mm = memos[static_cast<size_t>(i)];
                if (!mm.touching) continue;
                _order.emplace_back(mm.key, static_cast<uint32_t>(_staging.size()));
                _staging.push_back({mm.a, mm.b, i, mm.swap, mm.trigger, mm.o0->isActive() || mm.o1->isActive()});
                continue;
            }
            kept[static_cast<size_t>(i)] = 0;
        }
        FetchManifoldsAhead(all, i, manifolds);
        const ManifoldMemo found = read(all[i]);
        // Only a sleeping pair's manifold is sure to stay as it is.
        const bool active = found.o0->isActive() || found.o1->isActive();
        if (!active) {
            ManifoldMemo& mm = memos[static_cast<size_t>(i)];
            mm = found;
            auto watched = [](const btCollisionObject* o) { return btRigidBody::upcast(o) && !o->isStaticObject(); };
            mm.watched0 = watched(mm.o0);
            mm.watched1 = watched(mm.o1);
            kept[static_cast<size_t>(i)] = 1;
        }
        if (!found.touching) continue;
        _order.emplace_back(found.key, static_cast<uint32_t>(_staging.size()));
        _staging.push_back({found.a, found.b, i, found.swap, found.trigger, active});
    }
    // A resting crowd gathers last step's list again, and it sorts the same way: last step's
    // sorted list holds exactly these entries when each one names its place here.
    bool same = _lastSorted.size() == _order.size();
    for (size_t k = 0; same && k < _lastSorted.size(); ++k)
        same = _order[_lastSorted[k].second] == _lastSorted[k];
    if (same) _order.swap(_lastSorted);
    else std::sort(_order.begin(), _order.end());
    _lastSorted = _order;
    // One entry per pair: manifolds of the same two colliders merge, in manifold order.
    for (uint32_t o = 0; o < _order.size(); ++o) {
        const auto& [key, idx] = _order[o];
        const Touching& t = _staging[idx];
        if (!_pairs.empty() && _pairs.back().key == key) {
            Pair& dst = _pairs.back();
            dst.active = dst.active || t.active;
            ++dst.manifolds;
            continue;
        }
        Pair& dst = _pairs.emplace_back();
        dst.key = key;
        dst.a = t.a;
        dst.b = t.b;
        dst.trigger = t.trigger;
        dst.active = t.active;
        dst.firstManifold = o;
        dst.manifolds = 1;
    }

    // Compare with the previous step, in key order.
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _prevPairs.size()) {
        const Pair* prev = j < _prevPairs.size() ? &_prevPairs[j] : nullptr;
        if (prev && !prev->a) {
            ++j;
            continue;
        }
        const Pair* cur = i < _pairs.size() ? &_pairs[i] : nullptr;
        if (cur && (!prev || cur->key < prev->key)) {
            if ((Receivers(*cur->a) | Receivers(*cur->b)) & EnterExitWants(cur->trigger)) {
                ReadPoints(_pairs[i]);
                _events.push_back({EventKind::Enter, static_cast<uint32_t>(i), cur->a, cur->b});
            }
            ++i;
        } else if (!cur || prev->key < cur->key) {
            // Gone: an exit, unless a side was destroyed (no exit then).
            if (prev->a->Alive() && prev->b->Alive() &&
                ((Receivers(*prev->a) | Receivers(*prev->b)) & EnterExitWants(prev->trigger))) {
                Pair e = *prev;
                e.count = 0;
                e.impulseOnA = Vector3(0);
                _exitPairs.push_back(e);
                _events.push_back({EventKind::Exit, static_cast<uint32_t>(_exitPairs.size() - 1), prev->a, prev->b});
            }
            ++j;
        } else if (cur->trigger != prev->trigger) {
            // Switched between trigger and collision while touching: the old kind ends, the new begins.
            const uint8_t r = Receivers(*cur->a) | Receivers(*cur->b);
            if (r & EnterExitWants(prev->trigger)) {
                Pair e = *prev;
                e.count = 0;
                e.impulseOnA = Vector3(0);
                _exitPairs.push_back(e);
                _events.push_back({EventKind::Exit, static_cast<uint32_t>(_exitPairs.size() - 1), prev->a, prev->b});
            }
            if (r & EnterExitWants(cur->trigger)) {
                ReadPoints(_pairs[i]);
                _events.push_back({EventKind::Enter, static_cast<uint32_t>(i), cur->a, cur->b});
            }
            ++i;
            ++j;
        } else {
            if (cur->active && ((Receivers(*cur->a) | Receivers(*cur->b)) & StayWants(cur->trigger))) {
                ReadPoints(_pairs[i]);
                _events.push_back({EventKind::Stay, static_cast<uint32_t>(i), cur->a, cur->b});
            }
            ++i;
            ++j;
        }
    }
    Deliver();
}

void PhysicsWorld::Deliver() {
    _delivering = true;
    for (size_t i = 0; i < _events.size(); ++i) {
        const PendingEvent ev = _events[i];
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b || !a->State() || !b->State()) continue;
        const std::vector<Pair>& list = ev.kind == EventKind::Exit ? _exitPairs : _pairs;
        if (ev.pairIndex >= list.size() || !list[ev.pairIndex].a) continue;
        const Pair& p = list[ev.pairIndex];
        DeliverSide(*a, *b, p, false, ev.kind);
        if (!ev.a.Get() || !ev.b.Get() || !a->State() || !b->State() || !list[ev.pairIndex].a) continue;
        DeliverSide(*b, *a, p, true, ev.kind);
    }
    _events.clear();
    _delivering = false;
}

void PhysicsWorld::DeliverSide(Collider& self, Collider& other, const Pair& p, bool flip, EventKind kind) {
    GameObject& own = self.gameObject();
    Rigidbody* body = self.State()->attached;
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    Ref<Collider> otherRef(&other);
    const uint8_t wants = kind == EventKind::Stay ? StayWants(p.trigger) : EnterExitWants(p.trigger);
    if (p.trigger) {
        auto call = [&](Component& c) {
            if (!otherRef) return;
            switch (kind) {
                case EventKind::Enter: c.OnTriggerEnter(other); break;
                case EventKind::Stay: c.OnTriggerStay(other); break;
                case EventKind::Exit: c.OnTriggerExit(other); break;
            }
        };
        ForReceivers(own, wants, call);
        if (bodyObject) ForReceivers(*bodyObject, wants, call);
        return;
    }
    Collision col;
    col.collider = &other;
    col.rigidbody = other.State()->attached;
    col.gameObject = &other.gameObject();
    col.otherVelocity = VelocityOf(other);
    col.relativeVelocity = col.otherVelocity - VelocityOf(self);
    col.impulse = flip ? -p.impulseOnA : p.impulseOnA;
    col.contactCount = p.count;
    for (int k = 0; k < p.count; ++k) {
        ContactPoint& cp = col.contacts[static_cast<size_t>(k)];
        const PairPoint& pp = _points[p.pointsAt + static_cast<size_t>(k)];
        cp.point = pp.point;
        cp.normal = flip ? -pp.normal : pp.normal;
        cp.separation = pp.separation;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
    }
    auto call = [&](Component& c) {
        if (!otherRef) return;
        switch (kind) {
            case EventKind::Enter: c.OnCollisionEnter(col); break;
            case EventKind::Stay: c.OnCollisionStay(col); break;
            case EventKind::Exit: c.OnCollisionExit(col); break;
        }
    };
    ForReceivers(own, wants, call);
    if (bodyObject) ForReceivers(*bodyObject, wants, call);
}

}  // namespace eng
