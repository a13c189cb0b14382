/*
 * Supplies the aim pose, spread and fire-rate gate that concrete weapons build their shots on.
 * HoldFinalAimPose stores a pose that AimPosition and AimRotation prefer while it is fresh;
 * otherwise they read the live transform. AimForward and SpreadDirection derive from AimRotation,
 * so they follow the same choice.
 */
#include "game/arsenal/AbstractWeapon.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

void AbstractWeapon::Describe(eng::Schema<AbstractWeapon>& s) {
    s.Field("AimTransform", &AbstractWeapon::AimTransform, "muzzle pose; shots run along its forward")
        .Field("_layerMask", &AbstractWeapon::_layerMask, "layers the weapon's rays can hit");
}

// Set in the last frame's pass or this one's: one frame old at most.
bool AbstractWeapon::FinalPoseValid() const {
    // A pose stored in frame 100 serves frames 100 and 101; from 102 on the live transform is
    // used.
    return _hasFinalPose && eng::Time::FrameCount() <= _finalPoseFrame + 1;
}

void AbstractWeapon::HoldFinalAimPose() {
    const eng::Transform* t = AimTransform.Get();
    if (!t) t = &transform();
    _finalPosition = t->Position();
    _finalRotation = t->Rotation();
    _finalPoseFrame = eng::Time::FrameCount();
    _hasFinalPose = true;
}

eng::Vector3 AbstractWeapon::AimPosition() const {
    if (FinalPoseValid()) return _finalPosition;
    const eng::Transform* t = AimTransform.Get();
    return t ? t->Position() : transform().Position();
}

eng::Quaternion AbstractWeapon::AimRotation() const {
    if (FinalPoseValid()) return _finalRotation;
    const eng::Transform* t = AimTransform.Get();
    return t ? t->Rotation() : transform().Rotation();
}

eng::Vector3 AbstractWeapon::AimForward() const { return AimRotation() * eng::Vec3Forward; }

eng::Vector3 AbstractWeapon::SpreadDirection(float spread) const {
    const float x = eng::Random::Range(-spread, spread);
    const float y = eng::Random::Range(-spread, spread);
    const float z = eng::Random::Range(-spread, spread);
    return eng::Euler(x, y, z) * AimForward();
}

bool AbstractWeapon::PassGate(float& shotTime, float delay) {
    const float now = eng::Time::TimeF();
    if (!(now > shotTime)) return false;
    shotTime = now + delay;
    return true;
}
