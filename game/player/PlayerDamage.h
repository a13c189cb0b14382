#pragma once
// The short red flash of the player's body when hurt. Off from the death until the body is reset,
// so the dissolve is never broken by a flash. With no default material the materials worn before
// the flash come back.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/damage/Health.h"
#include "game/player/BodyMaterialSwap.h"

class PlayerDamage : public eng::Component {
    ENG_COMPONENT(PlayerDamage, eng::Component)
public:
    static void Describe(eng::Schema<PlayerDamage>& s);

    static constexpr float kFlashSeconds = 0.2f;

    // Settings
    eng::Ref<Health> _health;
    std::vector<eng::Ref<eng::Renderer>> _renderers;  // empty: the mesh renderers under the health's object
    std::shared_ptr<eng::Material> _defaultMaterial;
    std::shared_ptr<eng::Material> _damagedMaterial;
    eng::Ref<eng::Transform> _weaponHolder;  // meshes below it never flash

    // State
    bool _disabled = false;

    bool Flashing() const { return _swap.Swapped(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Damaged();
    void Died() { _disabled = true; }
    void WasReset() { _disabled = false; }
    eng::Routine Flash();

    eng::RoutineHandle _flash;
    BodyMaterialSwap _swap;
    bool _following = false;
};
