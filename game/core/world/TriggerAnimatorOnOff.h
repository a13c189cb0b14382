#pragma once
// Lets an animator run only while a body on layer 7 is near: 1.5 to 2 s after start it sleeps
// unless one is inside its sphere, and bodies entering and leaving the sphere wake and stop it
// (the last one out is not awaited: any leaving body stops it). Our animators have no culling,
// so there is no culling mode to hold meanwhile.
#include "engine/core/Task.h"
#include "engine/core/Component.h"

namespace eng {
class Animator;
}

class TriggerAnimatorOnOff : public eng::Component {
    ENG_COMPONENT(TriggerAnimatorOnOff, eng::Component)
public:
    static void Describe(eng::Schema<TriggerAnimatorOnOff>& s);

    static constexpr int kWakeLayer = 7;

    // Settings
    eng::Ref<eng::Animator> _animator;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

protected:
    void OnStart() override;

private:
    eng::Task SleepUnlessNear();
    void SetAnimator(bool on);
};
