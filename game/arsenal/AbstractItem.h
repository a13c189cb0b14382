#pragma once
// Anything the inventory hands out (weapons, leg and body implants). InventoryName is the item's
// id everywhere: inventory keys, saved keys, analytics.
#include <string>

#include "engine/core/Component.h"

class AbstractItem : public eng::Component {
    ENG_COMPONENT(AbstractItem, eng::Component)
public:
    static void Describe(eng::Schema<AbstractItem>& s) {
        s.Field("InventoryName", &AbstractItem::InventoryName, "the item's id")
            .Field("DisplayName", &AbstractItem::DisplayName, "the name shown to the player");
    }

    // Settings
    std::string InventoryName;
    std::string DisplayName;
};
