#pragma once
// Lays a row of rectangles out side by side, `_offset` apart, centred on this object's origin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class HorizontalGrid : public eng::Component {
    ENG_COMPONENT(HorizontalGrid, eng::Component)
public:
    static void Describe(eng::Schema<HorizontalGrid>& s);

    // Settings
    std::vector<eng::Ref<eng::ui::RectTransform>> Items;
    float _offset = 10;

    void PlaceItems();

protected:
    void OnStart() override { PlaceItems(); }
};
