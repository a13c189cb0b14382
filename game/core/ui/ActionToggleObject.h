#pragma once
// Opens and closes a panel (shows or hides an object) with an action of an input map, the way the
// desktop player reaches panels that phones open with on-screen buttons; Toggle is also there for
// such a button.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputAction.h"

class ActionToggleObject : public eng::Component {
    ENG_COMPONENT(ActionToggleObject, eng::Component)
public:
    static void Describe(eng::Schema<ActionToggleObject>& s);

    // Settings
    std::string actions = "input/GameControls.json";
    std::string action;  // "Map/Action"
    eng::Ref<eng::GameObject> _target;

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
