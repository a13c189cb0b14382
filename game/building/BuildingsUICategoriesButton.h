#pragma once
// A category tab of the build panel: its mark shows while it is the chosen one.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class BuildingsUICategoriesButton : public eng::Component {
    ENG_COMPONENT(BuildingsUICategoriesButton, eng::Component)
public:
    static void Describe(eng::Schema<BuildingsUICategoriesButton>& s);

    // Settings
    eng::Ref<eng::ui::Image> _selectedImage;

    void Select();
    void Deselect();
};
