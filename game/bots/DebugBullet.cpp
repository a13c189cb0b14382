/*
 * Flies the bullet along a direction fixed at the moment of the shot, until the delayed Deactivate
 * puts it back under the parent noted in OnCreate. While _inShoot is set, another Shoot does not
 * change the flight.
 */
#include "game/bots/DebugBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void DebugBullet::Describe(eng::Schema<DebugBullet>& s) { s.Op("Deactivate", &DebugBullet::Deactivate); }

void DebugBullet::OnCreate() { _parent = transform().Parent(); }

void DebugBullet::Shoot(eng::Transform* target) {
    gameObject().SetActive(true);
    if (_inShoot || !target) return;
    _inShoot = true;
    transform().SetParent(nullptr, true);
    const eng::Vector3 to = target->Position() - transform().Position();
    const float len = eng::Magnitude(to);
    // A target at the bullet's own position gives no direction, so the bullet hangs still until
    // its time is up.
    _direction = len < 0.00001f ? eng::Vec3Zero : to / len;
    Invoke("Deactivate", kLifeTime);
}

void DebugBullet::OnFrame() {
    if (_inShoot) transform().SetPosition(transform().Position() + _direction * kSpeed * eng::Time::DeltaTime());
}

void DebugBullet::Deactivate() {
    _inShoot = false;
    transform().SetParent(_parent.Get(), false);
    transform().SetLocalPosition(eng::Vec3Zero);
    gameObject().SetActive(false);
}
