#include "game/core/world/AvailableZoneDetectorTP.h"

#include "engine/core/Log.h"
#include "game/core/TimersHelper.h"
#include "game/core/world/CharSpawnPoints.h"

void AvailableZoneDetectorTP::Describe(eng::Schema<AvailableZoneDetectorTP>& s) {
    s.Field("_rb", &AvailableZoneDetectorTP::_rb, "the body brought back")
        .Field("_puppet", &AvailableZoneDetectorTP::_puppet, "a ragdoll puppet the body drives (optional)");
}

void AvailableZoneDetectorTP::ProcessExitZone() {
    AvailableZoneDetector::ProcessExitZone();
    StartRoutine(ReturnAfterGrace());
}

eng::Routine AvailableZoneDetectorTP::ReturnAfterGrace() {
    co_await TimersHelper::Wait1;
    if (_controlZonesCount <= 0) Teleport();
}

bool AvailableZoneDetectorTP::Teleport() {
    eng::Rigidbody* rb = _rb.Get();
    eng::Transform* point = CharSpawnPoints::GetRandomPoint();
    if (!rb || !point) {
        eng::Log::Error("{} left the allowed areas and can't be brought back: {}", gameObject().Name(),
                        rb ? "the scene has no player spawn point" : "no body is set");
        return false;
    }
    eng::Transform& body = rb->transform();
    eng::RagdollPuppet* puppet = _puppet.Get();
    eng::Transform* root = puppet ? puppet->targetRoot.Get() : nullptr;
    if (root) {
        // The ragdoll moves as one with the body, keeping its pose: carried over, not dragged
        // across the distance (which would fling it), nor snapped (which would read as a jump).
        const eng::Quaternion turn = eng::NormalizedQ(point->Rotation() * eng::Inverse(body.Rotation()));
        const eng::Vector3 local = root->LocalPosition();
        const eng::Quaternion localTurn = root->LocalRotation();
        puppet->Teleport(point->Position() + turn * (root->Position() - body.Position()), turn * root->Rotation(), false);
        body.SetPositionAndRotation(point->Position(), point->Rotation());
        // An animated root under the body went along twice; it keeps its place on the body.
        if (root->IsChildOf(&body)) {
            root->SetLocalPosition(local);
            root->SetLocalRotation(localTurn);
        }
    } else {
        body.SetPositionAndRotation(point->Position(), point->Rotation());
    }
    // Arriving at the speed of the fall would carry it through the ground.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    return true;
}
