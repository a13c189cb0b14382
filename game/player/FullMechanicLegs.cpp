/*
 * Puts the implant's hover and probe values on the mover, hangs the optional backpack on the spine
 * and switches the grounder object off. Setup accepts a null mover or controller and skips that
 * half; Disable announces the removal and destroys the backpack.
 */
#include "game/player/FullMechanicLegs.h"

#include "engine/core/World.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/LegsController.h"

void FullMechanicLegs::Describe(eng::Schema<FullMechanicLegs>& s) {
    s.Field("_hoverHeight", &FullMechanicLegs::_hoverHeight, "hover height while worn")
        .Field("_hoverSpring", &FullMechanicLegs::_hoverSpring, "hover spring while worn")
        .Field("_hoverDamper", &FullMechanicLegs::_hoverDamper, "hover damper while worn")
        .Field("spherecastRadius", &FullMechanicLegs::spherecastRadius, "ground probe radius while worn")
        .Field("_airSpeed", &FullMechanicLegs::_airSpeed, "air speed while worn; below 0 keeps the mover's")
        .Field("_backpackPrefab", &FullMechanicLegs::_backpackPrefab, "backpack hung on the spine, optional");
}

void FullMechanicLegs::Setup(CharacterThirdPerson* character, LegsController* legsController) {
    if (character) {
        character->SetIsWalkReplaced(true);
        character->_hoverHeight = _hoverHeight;
        character->_hoverSpring = _hoverSpring;
        character->_hoverDamper = _hoverDamper;
        character->spherecastRadius = spherecastRadius;
        // An air speed of 0 is applied like any other; the default of -1 leaves the mover's value
        // alone.
        if (_airSpeed >= 0) character->airSpeed = _airSpeed;
    }
    if (legsController) {
        if (eng::GameObject* bp = _backpackPrefab.Get())
            _backpack = eng::World::Get().Instantiate(bp, legsController->Spine.Get());
        if (eng::GameObject* g = legsController->GrounderObject.Get()) g->SetActive(false);
    }
    // The base setup runs last, when the mover and the controller's objects are already changed.
    LegsImplant::Setup(character, legsController);
}

void FullMechanicLegs::Disable() {
    // Raised first, so listeners run while the backpack still exists.
    OnDisable.Raise();
    if (eng::GameObject* bp = _backpack.Get()) eng::World::Get().Destroy(bp);
    // Cleared so that a second Disable finds nothing to destroy.
    _backpack = nullptr;
}
