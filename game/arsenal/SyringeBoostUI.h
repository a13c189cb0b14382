#pragma once
// A card's dose level as lit icons: the first `level` of them show.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SyringeBoostUI : public eng::Component {
    ENG_COMPONENT(SyringeBoostUI, eng::Component)
public:
    static void Describe(eng::Schema<SyringeBoostUI>& s);

    // Settings
    std::vector<eng::Ref<eng::GameObject>> _lvlIcons;  // at least 3

    void SetLevel(int level);
};
