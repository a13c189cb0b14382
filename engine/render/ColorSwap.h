#pragma once
// Recolours a template instance: every renderer below it whose colour matches an entry of `from`
// takes the colour at the same place in `to`, so a bot made from the humanoid body wears its own
// shirt without restating each piece of the body. Runs once when created; renderers drawn with a
// material asset of their own are left alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng {

class ColorSwap : public Component {
    ENG_COMPONENT(ColorSwap, Component)
public:
    static void Describe(Schema<ColorSwap>& s);

    // Settings
    std::vector<Color> from;
    std::vector<Color> to;

    // Applies the swaps now (after changing them at run time); how many renderers changed.
    int Apply();

protected:
    void OnCreate() override;
};

}  // namespace eng
