/*
 * The animator starts running, and one delayed check stops it if nothing is near. That check and
 * the trigger callbacks set the same enabled flag without counting bodies, so the latest call
 * wins.
 */
#include "game/core/world/TriggerAnimatorOnOff.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void TriggerAnimatorOnOff::Describe(eng::Schema<TriggerAnimatorOnOff>& s) {
    s.Field("_animator", &TriggerAnimatorOnOff::_animator, "the animator that sleeps while nothing is near");
}

void TriggerAnimatorOnOff::OnStart() { SleepUnlessNear(); }

void TriggerAnimatorOnOff::SetAnimator(bool on) {
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(on);
}

eng::Task TriggerAnimatorOnOff::SleepUnlessNear() {
    SetAnimator(true);
    // Spread over half a second, so a crowd of sleepers does not check in one frame.
    const int ms = 1500 + static_cast<int>(eng::Random::Value() * 500.0f);
    // The destroy token ties the wait to the component's life.
    co_await eng::Tasks::Delay(ms, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    float radius = 0;
    if (auto* sphere = GetComponent<eng::SphereCollider>()) {
        const eng::Vector3 s = transform().LossyScale();
        // The largest axis scale counts, without its sign: a radius of 2 under scale (1, -3, 2)
        // gives 6. Without a sphere collider the radius stays 0.
        radius = sphere->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    eng::Collider* found[1] = {nullptr};
    // One slot is enough, as it only matters whether the count is zero. The mask 1 << 7 is 128,
    // layer 7 alone.
    if (eng::Physics::OverlapSphere(transform().Position(), radius, found, 1, 1 << kWakeLayer) == 0) SetAnimator(false);
}

void TriggerAnimatorOnOff::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().Layer() == kWakeLayer) SetAnimator(true);
}

void TriggerAnimatorOnOff::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().Layer() == kWakeLayer) SetAnimator(false);
}
