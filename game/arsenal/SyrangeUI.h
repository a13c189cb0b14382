#pragma once
// The syringe gun's ammunition panel: the selected kind's icon and its stock.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class SyrangeUI : public eng::Component {
    ENG_COMPONENT(SyrangeUI, eng::Component)
public:
    static void Describe(eng::Schema<SyrangeUI>& s);

    // Settings
    eng::Ref<eng::ui::Image> _syrangeIcon;
    eng::Ref<eng::ui::Text> _count;
    std::vector<std::string> _syrangeIcons;  // one sprite per kind, by kind value

    // An index outside the icons leaves the icon as it is.
    void SetIcon(int index);
    void SetCount(int count);
};
