#pragma once
// Shows a shared int value as text and follows its changes while enabled.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/IntVariable.h"

class ScriptableIntIndicator : public eng::Component {
    ENG_COMPONENT(ScriptableIntIndicator, eng::Component)
public:
    static void Describe(eng::Schema<ScriptableIntIndicator>& s);

    void SetTextFromInt(int value);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IntVariable> _variable;
    eng::Ref<eng::ui::Text> _textField;
};
