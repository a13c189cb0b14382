#pragma once
// A card's use buttons, shown and hidden together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class SelectSyringeOption : public eng::Component {
    ENG_COMPONENT(SelectSyringeOption, eng::Component)
public:
    static void Describe(eng::Schema<SelectSyringeOption>& s);

    // Settings
    std::vector<eng::Ref<eng::ui::Button>> _buttons;

    void ShowButtons();
    void HideButtons();

private:
    void SetShown(bool shown);
};
