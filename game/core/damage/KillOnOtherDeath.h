#pragma once
// Ties one life to another: when the other Health dies, this one is killed (a rider with its
// mount, a part with its whole).
#include "engine/core/Component.h"
#include "game/core/damage/Health.h"

class KillOnOtherDeath : public eng::Component {
    ENG_COMPONENT(KillOnOtherDeath, eng::Component)
public:
    static void Describe(eng::Schema<KillOnOtherDeath>& s);

    eng::Ref<Health> _otherHealth;
    eng::Ref<Health> _selfHealth;

    void Kill();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
