#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PoolMember.h"

namespace eng {

namespace {
Ref<GameObject>& HolderRef() {
    static Ref<GameObject> h;
    return h;
}
// Reused for every take, so zeroing velocities allocates nothing once it has grown.
std::vector<Rigidbody*>& BodyScratch() {
    static std::vector<Rigidbody*> v;
    return v;
}
}  // namespace

std::vector<ObjectPool::Pool>& ObjectPool::Pools() {
    static std::vector<Pool> p;
    return p;
}

std::vector<ObjectPool::Pending>& ObjectPool::PendingReturns() {
    static std::vector<Pending> p;
    return p;
}

Transform* ObjectPool::Holder() {
    GameObject* h = HolderRef().Get();
    World& w = World::Get();
    if (!h || h->GetScene() != w.ActiveScene()) {
        h = w.CreateObject("[Pool]");
        h->SetActive(false);
        HolderRef().Reset(h);
    }
    return &h->transform();
}

int ObjectPool::PoolOf(GameObject* original) {
    auto& pools = Pools();
    for (size_t i = 0; i < pools.size(); ++i)
        if (pools[i].original.Get() == original) return static_cast<int>(i);
    // A slot whose template is gone is reused.
    for (size_t i = 0; i < pools.size(); ++i)
        if (!pools[i].original) {
            pools[i].original.Reset(original);
            pools[i].free.clear();
            return static_cast<int>(i);
        }
    pools.push_back({Ref<GameObject>(original), {}});
    return static_cast<int>(pools.size() - 1);
}

GameObject* ObjectPool::Make(int pool) {
    GameObject* original = Pools()[static_cast<size_t>(pool)].original.Get();
    // Made under the inactive holder: no lifecycle step runs until it is taken.
    GameObject* item = World::Get().Instantiate(original, Holder());
    if (!item) return nullptr;
    auto* m = item->AddComponent<PoolMember>();
    m->_pool = pool;
    m->_inPool = true;
    item->SetActive(false);
    return item;
}

void ObjectPool::Warm(GameObject* original, int count) {
    if (!IsAlive(original) || count <= 0) return;
    const int pool = PoolOf(original);
    auto& free = Pools()[static_cast<size_t>(pool)].free;
    free.reserve(static_cast<size_t>(count));
    PendingReturns().reserve(PendingReturns().size() + static_cast<size_t>(count));
    int alive = 0;
    for (auto& r : free) alive += r ? 1 : 0;
    for (int i = alive; i < count; ++i)
        if (GameObject* item = Make(pool)) free.emplace_back(item);
}

GameObject* ObjectPool::Take(GameObject* original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
    if (!IsAlive(original)) {
        Log::Error("ObjectPool: the template to take from is missing.");
        return nullptr;
    }
    const int pool = PoolOf(original);
    auto& free = Pools()[static_cast<size_t>(pool)].free;
    GameObject* item = nullptr;
    while (!free.empty() && !item) {
        item = free.back().Get();  // parked items may have gone with their scene
        free.pop_back();
    }
    if (!item) item = Make(pool);
    if (!item) return nullptr;
    auto* m = item->GetComponent<PoolMember>();
    m->_serial++;  // a pending delayed return is stale from now on
    m->_inPool = false;
    Transform& t = item->transform();
    t.SetParent(parent, false);
    t.SetPositionAndRotation(position, rotation);
    // Before activation, so an enabling step that launches the body keeps its velocity.
    auto& bodies = BodyScratch();
    bodies.clear();
    item->GetComponentsInChildren(bodies, true);
    for (Rigidbody* b : bodies) {
        b->SetVelocity(Vec3Zero);
        b->SetAngularVelocity(Vec3Zero);
    }
    item->SetActive(true);
    return item;
}

void ObjectPool::ReturnNow(GameObject& item, PoolMember& m) {
    m._serial++;
    m._inPool = true;
    item.SetActive(false);  // disabling steps where it stands
    // An item under a parent is parked so it does not die with that parent; a root stays put,
    // which spares the scene's root list the churn.
    if (item.transform().Parent()) item.transform().SetParent(Holder(), false);
    auto& pools = Pools();
    if (m._pool >= 0 && static_cast<size_t>(m._pool) < pools.size()) pools[static_cast<size_t>(m._pool)].free.emplace_back(&item);
}

void ObjectPool::Return(GameObject* item, float delay) {
    if (!IsAlive(item)) return;
    auto* m = item->GetComponent<PoolMember>();
    if (!m || m->_pool < 0 || static_cast<size_t>(m->_pool) >= Pools().size()) {
        World::Get().Destroy(item, delay);  // never handed out by a pool
        return;
    }
    if (m->_inPool) return;
    if (delay > 0) {
        m->_serial++;  // replaces an earlier delayed return
        PendingReturns().push_back({Ref<GameObject>(item), Time::GameTime() + delay, m->_serial});
        return;
    }
    ReturnNow(*item, *m);
}

bool ObjectPool::IsReturnPending(const GameObject* item) {
    if (!IsAlive(item)) return false;
    auto* m = item->GetComponent<PoolMember>();
    if (!m || m->_inPool) return false;
    for (const Pending& p : PendingReturns())
        if (p.item.Get() == item && p.serial == m->_serial) return true;
    return false;
}

ObjectPool::Totals ObjectPool::Count() {
    Totals t;
    t.pools = Pools().size();
    for (const Pool& p : Pools())
        for (const auto& r : p.free) t.parked += r ? 1 : 0;
    t.pendingReturns = PendingReturns().size();
    return t;
}

int ObjectPool::FreeCount(const GameObject* original) {
    for (const Pool& p : Pools())
        if (p.original.Get() == original) {
            int n = 0;
            for (const auto& r : p.free) n += r ? 1 : 0;
            return n;
        }
    return 0;
}

void ObjectPool::Tick(double gameTime) {
    auto& pending = PendingReturns();
    if (pending.empty()) return;
    // Index loop with compaction: a return's disabling step may schedule more.
    size_t w = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        Pending p = pending[i];
        GameObject* item = p.item.Get();
        auto* m = item ? item->GetComponent<PoolMember>() : nullptr;
        if (!m || m->_inPool || m->_serial != p.serial) continue;  // gone, returned or taken since
        if (gameTime + 1e-6 >= p.due) {
            ReturnNow(*item, *m);
            continue;
        }
        pending[w++] = p;
    }
    pending.resize(w);
}

void ObjectPool::Clear() {
    Pools().clear();
    PendingReturns().clear();
    HolderRef().Reset(nullptr);
}

}  // namespace eng
