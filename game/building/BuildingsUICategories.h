#pragma once
// The build panel's category tabs: one chosen at a time, the first at start.
#include <vector>

#include "engine/core/Component.h"
#include "game/building/BuildingsUICategoriesButton.h"

class BuildingsUICategories : public eng::Component {
    ENG_COMPONENT(BuildingsUICategories, eng::Component)
public:
    static void Describe(eng::Schema<BuildingsUICategories>& s);

    // Settings
    std::vector<eng::Ref<BuildingsUICategoriesButton>> _buttons;
    // State
    int CategoryIndex = 0;

    void SetCategoryIndex(int index);
    void SetCategory(BuildingsUICategoriesButton* button);
    // Drops tabs that are missing or gone.
    void ApplyCharSetup();

protected:
    void OnStart() override;
};
