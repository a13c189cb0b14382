#pragma once
// Moves the player to a point with the body held still: the mover's body is made kinematic and
// the ragdoll switched off, both moved, and a second later let go (unless the caller keeps the
// body kinematic, as a turret seat does until the return teleport). A new teleport replaces one
// still running.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"

class PlayerTP : public eng::Component {
    ENG_COMPONENT(PlayerTP, eng::Component)
public:
    static void Describe(eng::Schema<PlayerTP>& s);

    static constexpr float kReleaseAfter = 1.0f;

    // Settings
    eng::Ref<eng::RagdollPuppet> _puppet;
    eng::Ref<eng::Rigidbody> _controllerRB;

    void Telepotr(eng::Transform* target, bool keepKinematic);
    // The same sequence for a caller that starts and waits on it.
    eng::Routine TPProgress(eng::Ref<eng::Transform> target, bool keepKinematic);
    // To a random player spawn point.
    void RandomTP();
    bool Teleporting() const { return _teleport.Running(); }

    // Puts the body at a place and turn with its ragdoll carried along in its pose: a ragdoll left
    // behind would be pulled across the distance by its pins and flung.
    static void MoveWithRagdoll(eng::Rigidbody& rb, eng::RagdollPuppet* puppet, const eng::Vector3& position,
                                const eng::Quaternion& rotation);

private:
    void Hold();
    void Release();

    eng::RoutineHandle _teleport;
};
