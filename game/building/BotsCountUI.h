#pragma once
// The live bot count against the maximum, as "n / m" with m one below the maximum. The text is
// rewritten only when a number changes.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class BuildingBotsLimit;

class BotsCountUI : public eng::Component {
    ENG_COMPONENT(BotsCountUI, eng::Component)
public:
    static void Describe(eng::Schema<BotsCountUI>& s);

    // Settings
    eng::Ref<eng::ui::Text> _countText;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    eng::Ref<BuildingBotsLimit> _botsLimit;
    int _shownCount = 0;
    int _shownMax = 0;
    bool _shown = false;
};
