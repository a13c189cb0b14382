#pragma once
// Shows its targets when something of the player (layer 8, any collider, triggers too) enters
// the volume and hides them when one leaves. Targets without IShowHide are skipped.
#include <vector>

#include "engine/core/Component.h"

class TriggerShowHide : public eng::Component {
    ENG_COMPONENT(TriggerShowHide, eng::Component)
public:
    static void Describe(eng::Schema<TriggerShowHide>& s);

    static constexpr int kCharacterLayer = 8;

    // Settings: objects or components implementing IShowHide.
    std::vector<eng::Ref<eng::Component>> Targets;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
