/*
 * Restores the saved implant at start and swaps it on request, both through SetImplant. That
 * retires the old implant, clones the template under its parent, sets the clone up and saves its
 * inventory name for the next start.
 */
#include "game/player/BodyController.h"

#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/progression/Inventory.h"

void BodyController::Describe(eng::Schema<BodyController>& s) {
    s.Field("_spineBone", &BodyController::_spineBone, "bone an implant over the spine hangs on")
        .Field("_characterT", &BodyController::_characterT, "the body an implant not over the spine hangs on");
}

void BodyController::OnStart() {
    const std::string id = eng::Prefs::GetString(kSaveKey, "");
    // An unavailable id is skipped without clearing the save, so it is tried again at the next
    // start.
    if (id.empty() || !Inventory::IsItemAvailableS(id)) return;
    eng::GameObject* t = Inventory::GetItemS(id);
    if (t && t->GetComponent<BodyImplant>()) SetImplant(t);
}

void BodyController::SetImplant(eng::GameObject* implantTemplate) {
    eng::World& world = eng::World::Get();
    if (BodyImplant* old = _currentImplant.Get()) {
        // Disable comes before Destroy so the implant can take back its effects, such as
        // BodyArmor's points, while its object still exists.
        old->Disable();
        world.Destroy(&old->gameObject());
    }
    _currentImplant = nullptr;
    BodyImplant* proto = implantTemplate ? implantTemplate->GetComponent<BodyImplant>() : nullptr;
    // A null template, or one without a BodyImplant, counts as choosing none; the old implant is
    // gone by now.
    if (!proto) {
        eng::Prefs::SetString(kSaveKey, "");
        return;
    }
    eng::Transform* parent = proto->IsOverSpine ? _spineBone.Get() : _characterT.Get();
    eng::GameObject* made = world.Instantiate(implantTemplate, parent);
    if (!made) return;
    made->transform().SetLocalPosition(eng::Vec3Zero);
    made->transform().SetLocalRotation(eng::QuatIdentity());
    _currentImplant = made->GetComponent<BodyImplant>();
    if (BodyImplant* i = _currentImplant.Get()) i->Setup(this);
    // Reached only if Instantiate gave an object; otherwise the earlier save stays.
    eng::Prefs::SetString(kSaveKey, proto->InventoryName);
}
