#include "game/player/BodyController.h"

#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/player/BodyImplant.h"

void BodyController::SetImplant(eng::GameObject* implantTemplate) {
    if (eng::GameObject* old = _current.Get()) eng::World::Get().Destroy(old);
    _current = nullptr;
    BodyImplant* implant = implantTemplate ? implantTemplate->GetComponent<BodyImplant>() : nullptr;
    if (!implant) return;
    _current = eng::World::Get().Instantiate(implantTemplate, &transform());
    eng::Prefs::SetString("equipedBody", implant->InventoryName);
}
