#pragma once
// Weapon data of the second (hover-board) controller and its skin: damage and the dig and hit clips.
#include <memory>

#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"

class WeaponForOldController : public eng::Component {
    ENG_COMPONENT(WeaponForOldController, eng::Component)
public:
    static void Describe(eng::Schema<WeaponForOldController>& s) {
        s.Field("Damage", &WeaponForOldController::Damage, "damage of one hit")
            .Field("_digClipTransition", &WeaponForOldController::_digClipTransition, "dig clip")
            .Field("_hitClipTransition", &WeaponForOldController::_hitClipTransition, "hit clip");
    }

    // Settings
    int Damage = 10;
    std::shared_ptr<eng::PlaySetup> _digClipTransition;
    std::shared_ptr<eng::PlaySetup> _hitClipTransition;
};
