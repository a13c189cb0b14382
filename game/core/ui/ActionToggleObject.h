#pragma once
// Opens and closes a panel (shows or hides an object) with an action of an input map (a desktop
// key) and with a click of its UI button (the on-screen way), the button on its own object when
// none is set.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputAction.h"

namespace eng::ui {
class Button;
}

class ActionToggleObject : public eng::Component {
    ENG_COMPONENT(ActionToggleObject, eng::Component)
public:
    static void Describe(eng::Schema<ActionToggleObject>& s);

    // Settings
    std::string actions = "input/UIControls.json";
    std::string action;  // "Map/Action"
    eng::Ref<eng::GameObject> _target;
    eng::Ref<eng::ui::Button> _button;

    void Toggle();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Performed(const eng::input::CallbackContext& context);

    std::unique_ptr<eng::input::InputActionAsset> _asset;
    eng::input::InputAction* _action = nullptr;
};
