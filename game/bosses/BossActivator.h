#pragma once
// The boss countdown's shared face: which activator runs, whether its boss is out and which one.
// Only what the bots read is here until the bosses arrive.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class BossActivator : public eng::Component {
    ENG_COMPONENT(BossActivator, eng::Component)
public:
    static void Describe(eng::Schema<BossActivator>&) {}

    static inline eng::Ref<BossActivator> CurrentInstance;
    static inline eng::Event<> OnBossReleased;
    static inline eng::Event<> OnBossDeath;

    bool IsBossReleased = false;
    eng::Ref<eng::GameObject> CurrentBoss;

protected:
    void OnCreate() override { CurrentInstance = this; }
};
