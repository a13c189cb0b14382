#include "game/bots/DestroyBotsInStaticZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"

void DestroyBotsInStaticZone::Describe(eng::Schema<DestroyBotsInStaticZone>& s) {
    s.Field("_collider", &DestroyBotsInStaticZone::_collider, "the box cleared; read once when created")
        .Op("Destroy", &DestroyBotsInStaticZone::Destroy);
}

// The box's world bounds from its own settings: the physics shape may not be built yet when
// this is created, and the bounds are taken only once.
void DestroyBotsInStaticZone::OnCreate() {
    eng::BoxCollider* box = _collider.Get();
    if (!box) return;
    const eng::Transform& t = box->transform();
    const eng::Vector3 half = box->Size() * 0.5f;
    eng::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        const eng::Vector3 local{box->Center().x + ((corner & 1) ? half.x : -half.x),
                                 box->Center().y + ((corner & 2) ? half.y : -half.y),
                                 box->Center().z + ((corner & 4) ? half.z : -half.z)};
        const eng::Vector3 world = t.Position() + t.Rotation() * (local * t.LossyScale());
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

bool DestroyBotsInStaticZone::IsPointInBox(eng::Vector3 point) const {
    return _bounds.Contains(point);
}

void DestroyBotsInStaticZone::Destroy() {
    BotLimiter::BotQueue kept;
    for (const eng::Ref<BotBehaviour>& ref : BotLimiter::Bots()) {
        BotBehaviour* bot = ref.Get();
        if (!bot) continue;
        if (IsPointInBox(bot->transform().Position())) {
            bot->ResetRagdollParent();  // a limp bot's limbs hang off the rig: they go with it
            eng::World::Get().Destroy(&bot->gameObject());
        } else {
            kept.push_back(ref);
        }
    }
    BotLimiter::SetQueue(std::move(kept));
    // The mineral creatures join this sweep once they live in the world.
    if (eng::GameObject* spider = BotAutospawner::SpiderBot.Get())
        if (IsPointInBox(spider->transform().Position())) spider->SetActive(false);
}
