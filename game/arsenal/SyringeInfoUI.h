#pragma once
// The header and description texts of a syringe's info panel.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class SyringeInfoUI : public eng::Component {
    ENG_COMPONENT(SyringeInfoUI, eng::Component)
public:
    static void Describe(eng::Schema<SyringeInfoUI>& s) {
        s.Field("_header", &SyringeInfoUI::_header, "the kind's name")
            .Field("_description", &SyringeInfoUI::_description, "what it does");
    }

    // Settings
    eng::Ref<eng::ui::Text> _header;
    eng::Ref<eng::ui::Text> _description;
};
