#pragma once
// The icon an item template carries for item buttons and loot boxes.
#include <string>

#include "engine/core/Component.h"

class ItemIconHolder : public eng::Component {
    ENG_COMPONENT(ItemIconHolder, eng::Component)
public:
    static void Describe(eng::Schema<ItemIconHolder>& s) {
        s.Field("Sprite", &ItemIconHolder::Sprite, "the icon: a PNG or sprite asset under assets/")
            .Field("XOffset", &ItemIconHolder::XOffset, "horizontal offset of the icon on item buttons")
            .Field("IsWide", &ItemIconHolder::IsWide, "the icon is twice as wide as high");
    }

    // Settings
    std::string Sprite;
    float XOffset = 0;
    bool IsWide = false;
};
