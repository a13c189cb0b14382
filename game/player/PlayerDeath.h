#pragma once
// The player's death and return: the body lies dead for a while, dissolves, is held still while
// it moves to a spawn point, then gets up full and invulnerable for a while as it reappears.
// One sequence at a time; dying again restarts it. With no dissolve material the body's own
// materials dissolve (keeping each part's colour); with no default material the materials worn
// before come back at the end.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/damage/Health.h"
#include "game/player/BodyMaterialSwap.h"

class PlayerDeath : public eng::Component {
    ENG_COMPONENT(PlayerDeath, eng::Component)
public:
    static void Describe(eng::Schema<PlayerDeath>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::RagdollPuppet> _puppet;
    std::vector<eng::Ref<eng::Renderer>> _renderers;  // empty: the mesh renderers under the health's object
    std::shared_ptr<eng::Material> _defaultMaterial;
    std::shared_ptr<eng::Material> _dissolveMaterial;
    eng::Ref<eng::Transform> _weaponHolder;
    std::vector<eng::Ref<eng::Rigidbody>> _rigidbodies;  // empty: the puppet's muscle bodies
    float _invulDuration = 10;

    // Seconds from the death to each step of the sequence.
    static constexpr float kDissolveAt = 2.0f;
    static constexpr float kHoldAt = 3.0f;
    static constexpr float kMoveAt = 3.5f;
    static constexpr float kReviveAt = 4.0f;
    static constexpr float kDoneAt = 5.5f;

    void SetInvul();
    bool Respawning() const { return _respawn.Running(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Died();
    eng::Routine Respawn();
    void Dissolve();
    void Hold();
    void MoveToSpawnPoint();
    void Revive();
    void SetWeaponShown(bool shown);
    eng::Rigidbody* MoverBody() const;

    // State
    eng::RoutineHandle _respawn;
    BodyMaterialSwap _swap;
    std::vector<eng::Ref<eng::Renderer>> _hiddenWeaponMeshes;
    std::vector<eng::Renderer*> _found;
    bool _following = false;
};
