#include "game/player/LegsController.h"

#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/player/LegsImplant.h"

void LegsController::SetImplant(eng::GameObject* implantTemplate) {
    if (eng::GameObject* old = _current.Get()) eng::World::Get().Destroy(old);
    _current = nullptr;
    LegsImplant* implant = implantTemplate ? implantTemplate->GetComponent<LegsImplant>() : nullptr;
    if (!implant) return;
    _current = eng::World::Get().Instantiate(implantTemplate, &transform());
    eng::Prefs::SetString("equipedLegs", implant->InventoryName);
}
