#pragma once
// Shows a public int value (health, armor) as decimal text while enabled: its value first, then
// every reported value.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class PublicValueDrawer : public eng::Component {
    ENG_COMPONENT(PublicValueDrawer, eng::Component)
public:
    static void Describe(eng::Schema<PublicValueDrawer>& s);

    void SetValue(int value);
    void SetSource(eng::Component* publicValue, eng::ui::Text* text) {
        _publicValue = publicValue;
        _textField = text;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<eng::ui::Text> _textField;
    eng::Ref<eng::Component> _publicValue;  // implements IPublicValue<int>
    bool _following = false;
};
