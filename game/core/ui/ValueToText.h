#pragma once
// Writes numbers into a text (bound to sliders and events in the scenes).
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class ValueToText : public eng::Component {
    ENG_COMPONENT(ValueToText, eng::Component)
public:
    static void Describe(eng::Schema<ValueToText>& s);

    void SetFloat(float value);
    void SetInt(int value);

private:
    eng::Ref<eng::ui::Text> _textField;
};
