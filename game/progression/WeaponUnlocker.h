#pragma once
// A scene hook (an accepted popup, say) that unlocks one item for good and equips it.
#include "engine/core/Component.h"

class WeaponUnlocker : public eng::Component {
    ENG_COMPONENT(WeaponUnlocker, eng::Component)
public:
    static void Describe(eng::Schema<WeaponUnlocker>& s);

    // Settings
    eng::Ref<eng::GameObject> _item;

    void GetReward();
};
