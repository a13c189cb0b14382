#include "game/player/PlayerTP.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/core/world/CharSpawnPoints.h"

void PlayerTP::Describe(eng::Schema<PlayerTP>& s) {
    s.Field("_puppet", &PlayerTP::_puppet, "the player's ragdoll puppet")
        .Field("_controllerRB", &PlayerTP::_controllerRB, "the mover's rigid body")
        .Op("RandomTP", &PlayerTP::RandomTP);
}

void PlayerTP::Telepotr(eng::Transform* target, bool keepKinematic) {
    if (!target) {
        eng::Log::Warning("PlayerTP on '" + gameObject().Name() + "': no place to go");
        return;
    }
    if (_teleport) StopRoutine(_teleport);
    _teleport = StartRoutine(TPProgress(target, keepKinematic));
}

void PlayerTP::RandomTP() {
    eng::Transform* point = CharSpawnPoints::GetRandomPoint();
    if (!point) {
        eng::Log::Error("PlayerTP: the scene has no player spawn point");
        return;
    }
    Telepotr(point, false);
}

eng::Routine PlayerTP::TPProgress(eng::Ref<eng::Transform> target, bool keepKinematic) {
    co_await eng::WaitPhysicsStep{};
    if (!target) co_return;
    Hold();
    if (eng::Rigidbody* rb = _controllerRB.Get()) MoveWithRagdoll(*rb, _puppet.Get(), target->Position(), target->Rotation());
    co_await eng::WaitSeconds{kReleaseAfter};
    if (!keepKinematic) Release();
}

void PlayerTP::Hold() {
    if (eng::RagdollPuppet* p = _puppet.Get()) {
        p->SetMode(eng::PuppetMode::Disabled);
        p->SetEnabled(false);
    }
    if (eng::Rigidbody* rb = _controllerRB.Get()) {
        if (!rb->IsKinematic()) {
            rb->SetVelocity(eng::Vec3Zero);
            rb->SetAngularVelocity(eng::Vec3Zero);
        }
        rb->SetKinematic(true);
    }
}

void PlayerTP::MoveWithRagdoll(eng::Rigidbody& rb, eng::RagdollPuppet* puppet, const eng::Vector3& position,
                               const eng::Quaternion& rotation) {
    // Poses are read from the simulation and written through the bodies' own teleport: a write
    // to an interpolated body's transform between physics steps is lost to its shown pose.
    const eng::Vector3 from = rb.Position();
    const eng::Quaternion turn = eng::NormalizedQ(rotation * eng::Inverse(rb.Rotation()));
    auto carry = [&](const eng::Vector3& p) { return position + turn * (p - from); };
    eng::Transform* root = puppet ? puppet->targetRoot.Get() : nullptr;
    if (!root) {
        rb.SetPosition(position);
        rb.SetRotation(rotation);
        return;
    }
    struct Pose {
        eng::Rigidbody* body;
        eng::Vector3 position;
        eng::Quaternion rotation;
    };
    std::vector<Pose> muscles;  // a teleport is rare: one small list then
    muscles.reserve(puppet->Muscles().size());
    for (eng::Muscle& m : puppet->Muscles())
        if (eng::Rigidbody* b = m.body.Get()) muscles.push_back({b, b->Position(), b->Rotation()});
    // The puppet's own bookkeeping (targets, mapped velocities) goes along, so nothing jumps when it
    // drives again; an animated root under the body then keeps its place on the body.
    const eng::Vector3 local = root->LocalPosition();
    const eng::Quaternion localTurn = root->LocalRotation();
    puppet->Teleport(carry(root->Position()), turn * root->Rotation(), false);
    rb.SetPosition(position);
    rb.SetRotation(rotation);
    if (root->IsChildOf(&rb.transform())) {
        root->SetLocalPosition(local);
        root->SetLocalRotation(localTurn);
    }
    for (const Pose& m : muscles) {
        m.body->SetPosition(carry(m.position));
        m.body->SetRotation(eng::NormalizedQ(turn * m.rotation));
    }
}

void PlayerTP::Release() {
    if (eng::Rigidbody* rb = _controllerRB.Get()) rb->SetKinematic(false);
    if (eng::RagdollPuppet* p = _puppet.Get()) {
        p->SetEnabled(true);
        p->SetMode(eng::PuppetMode::Active);
        p->Resurrect();
        // Bodies left where the hold found them would be pulled across to the bones and flung.
        if (eng::Transform* root = p->targetRoot.Get()) p->Teleport(root->Position(), root->Rotation(), true);
    }
}
