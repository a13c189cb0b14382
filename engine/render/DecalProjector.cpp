/*
 * Places decal copies through one ring of references per template. Project() checks the template,
 * finds or makes its ring, then fills a new slot until the cap is reached and afterwards takes the
 * oldest slot in turn. The rings are shared static state and hold only references; the copies
 * themselves live in the scene.
 */
#include "engine/render/DecalProjector.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Decal.h"

namespace eng {

namespace {
struct Ring {
    Ref<GameObject> source;
    std::vector<Ref<GameObject>> live;  // oldest at `next` once full
    size_t next = 0;
    size_t cap = 1;
};
std::vector<Ring>& Rings() {
    static std::vector<Ring> r;
    return r;
}

// The template must have a Decal, which Project() checks first. The returned pointer holds only
// until the next call, since adding a ring can move the others.
Ring* RingFor(GameObject* t) {
    auto& rings = Rings();
    for (Ring& r : rings)
        if (r.source.Get() == t) return &r;
    // Templates that are gone free their slot for the new one.
    auto dead = std::find_if(rings.begin(), rings.end(), [](const Ring& r) { return !r.source.Get(); });
    Ring* r = dead != rings.end() ? &*dead : &rings.emplace_back();
    Decal* d = t->GetComponentInChildren<Decal>(true);
    *r = Ring{};
    r->source = t;
    // The cap is read once, when the ring is made; later changes to maxLive don't reach an
    // existing ring.
    r->cap = static_cast<size_t>(std::max(d->maxLive, 1));
    r->live.reserve(r->cap);
    return r;
}

void Place(GameObject& o, const Vector3& p, const Quaternion& q, Transform* parent) {
    Transform& t = o.transform();
    if (t.Parent() != parent) t.SetParent(parent, true);
    // Set after the parent, so the requested world pose is what remains.
    t.SetPositionAndRotation(p, q);
}
}  // namespace

Decal* DecalProjector::Project(GameObject* decalTemplate, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    if (!IsAlive(decalTemplate)) {
        Log::Error("DecalProjector: the decal template is missing");
        return nullptr;
    }
    if (!decalTemplate->GetComponentInChildren<Decal>(true)) {
        Log::Error("DecalProjector: template '{}' has no Decal component", decalTemplate->Name());
        return nullptr;
    }
    Ring& ring = *RingFor(decalTemplate);
    GameObject* reused = nullptr;
    Ref<GameObject>* slot = nullptr;
    if (ring.live.size() < ring.cap) {
        slot = &ring.live.emplace_back();
    } else {
        // With a cap of 3, the fourth mark takes slot 0 and moves next to 1, the fifth takes slot
        // 1, and so on round.
        slot = &ring.live[ring.next];
        ring.next = (ring.next + 1) % ring.cap;
        // Null if that copy was destroyed meanwhile; a new one is then made below and stored in
        // the same slot.
        reused = slot->Get();
    }
    if (reused) {
        // Off and on again: its enabling steps rerun and it draws on top of the older marks.
        reused->SetActive(false);
        Place(*reused, position, rotation, parent);
        reused->SetActive(true);
    } else {
        reused = World::Get().Instantiate(decalTemplate, position, rotation, parent);
        if (!reused) return nullptr;
        if (!reused->ActiveSelf()) reused->SetActive(true);
        *slot = reused;
    }
    return reused->GetComponentInChildren<Decal>();
}

Decal* DecalProjector::ProjectOnSurface(GameObject* decalTemplate, const RaycastHit& hit) {
    if (!hit.collider || !hit.collider->Alive() || !hit.collider->gameObject().IsStatic()) return nullptr;
    Vector3 into = -hit.normal;
    if (SqrMagnitude(into) < 1e-12f) return nullptr;
    // An up vector nearly parallel to the view direction gives no usable rotation, so floors and
    // ceilings, within about 8 degrees of level, use forward instead.
    Vector3 up = std::fabs(Dot(Normalized(into), Vec3Up)) > 0.99f ? Vec3Forward : Vec3Up;
    return Project(decalTemplate, hit.point, LookRotation(into, up));
}

int DecalProjector::LiveCount(GameObject* decalTemplate) {
    for (Ring& r : Rings())
        if (r.source.Get() == decalTemplate)
            return static_cast<int>(std::count_if(r.live.begin(), r.live.end(), [](const Ref<GameObject>& g) { return g.Get() != nullptr; }));
    return 0;
}

DecalProjector::Totals DecalProjector::Count() {
    Totals t;
    for (Ring& r : Rings()) {
        // Rings of destroyed templates stay until their slot is reused, so they are left out of
        // both sums.
        if (!r.source.Get()) continue;
        t.cap += r.cap;
        t.live += static_cast<size_t>(std::count_if(r.live.begin(), r.live.end(), [](const Ref<GameObject>& g) { return g.Get() != nullptr; }));
    }
    return t;
}

void DecalProjector::Reset() { Rings().clear(); }

}  // namespace eng
