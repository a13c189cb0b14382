#pragma once
// Reuses objects made from a template instead of instantiating and destroying them.
// Take places an item (from the pool, or a new copy) at a pose under a parent, zeroes its bodies'
// velocities and activates it, so its components run their enabling steps (creation only the
// first time). Return deactivates it (disabling steps, its routines stop); an item under a parent
// is parked under a hidden inactive holder, a scene root stays where it is. With a delay it goes
// back later, unless it is returned or taken again first, or a newer delayed return replaces it.
// Returning twice, or an item already destroyed, does nothing; returning an object no pool handed
// out destroys it. Warm makes items ahead of time under the holder (no lifecycle step runs until
// taken), so a steady game frame allocates nothing. The holder lives in the active scene;
// unloading a scene drops the items parked in it.
// Known cost: a body's physics state is made again at every take (the physics layer frees it on
// disable), so pooled items with bodies still allocate.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class ObjectPool {
public:
    static GameObject* Take(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // The item's component of the same type as the given template component.
    template <class T>
    static T* Take(T* originalComponent, const Vector3& position, const Quaternion& rotation,
                   Transform* parent = nullptr) {
        if (!IsAlive(originalComponent)) return nullptr;
        GameObject* item = Take(&originalComponent->gameObject(), position, rotation, parent);
        return item ? item->GetComponent<T>() : nullptr;
    }
    static void Return(GameObject* item, float delay = 0);
    static void Return(Component* c, float delay = 0) {
        if (IsAlive(c)) Return(&c->gameObject(), delay);
    }
    // Makes parked items until this template's pool holds `count` of them.
    static void Warm(GameObject* original, int count);

    static int FreeCount(const GameObject* original);
    // Every pool together: templates pooled, items parked and delayed returns waiting (soak checks
    // watch these for growth).
    struct Totals {
        size_t pools = 0, parked = 0, pendingReturns = 0;
    };
    static Totals Count();
    static bool IsReturnPending(const GameObject* item);
    // Delayed returns that are due (the module calls it each frame).
    static void Tick(double gameTime);
    static void Clear();

private:
    struct Pool {
        Ref<GameObject> original;
        std::vector<Ref<GameObject>> free;
    };
    struct Pending {
        Ref<GameObject> item;
        double due;
        uint32_t serial;
    };
    static std::vector<Pool>& Pools();
    static std::vector<Pending>& PendingReturns();
    static int PoolOf(GameObject* original);
    static Transform* Holder();
    static GameObject* Make(int pool);
    static void ReturnNow(GameObject& item, class PoolMember& m);
};

}  // namespace eng
