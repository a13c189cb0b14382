#pragma once
// Turns a consume trigger's scores into an IAction: every score, or only the first one (and, with
// a save id, the first one ever).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IAction.h"
#include "game/core/world/CousumeTrigger.h"

class OnConsumeTriggerScored : public eng::Component, public IAction {
    ENG_COMPONENT(OnConsumeTriggerScored, eng::Component)
public:
    static void Describe(eng::Schema<OnConsumeTriggerScored>& s);

    // Settings
    eng::Ref<CousumeTrigger> _trigger;
    bool _triggerOnce = false;
    std::string _saveId;  // may be empty

    eng::Event<> OnInvoke;
    eng::Event<>& GetOnInvoke() override { return OnInvoke; }
    void SetOnInvoke(const eng::Event<>& e) override { OnInvoke = e; }

    void Invoke(int score);

protected:
    void OnCreate() override;
};
