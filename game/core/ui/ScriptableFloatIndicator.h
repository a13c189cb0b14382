#pragma once
// Shows a shared float value as text and follows its changes while enabled.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/FloatVariable.h"

class ScriptableFloatIndicator : public eng::Component {
    ENG_COMPONENT(ScriptableFloatIndicator, eng::Component)
public:
    static void Describe(eng::Schema<ScriptableFloatIndicator>& s);

    void SetTextFromInt(float value);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<FloatVariable> _variable;
    eng::Ref<eng::ui::Text> _textField;
};
