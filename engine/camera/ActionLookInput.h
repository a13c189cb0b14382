#pragma once
// Feeds a pan-and-tilt look from a 2D input action, for example "Player/Mouse". It builds its own
// instance of the action map description (so enabling it never touches another instance) and
// keeps it enabled while this component is enabled. A missing file or action logs an error once
// and gives no input.
#include <memory>
#include <string>

#include "engine/camera/PanTiltLook.h"
#include "engine/input/InputAction.h"

namespace eng {

class ActionLookInput : public LookInputProvider {
    ENG_COMPONENT(ActionLookInput, LookInputProvider)
public:
    static void Describe(Schema<ActionLookInput>& s);

    // Settings
    std::string actions;  // description file under assets/
    std::string action;   // "Map/Action" or an action name

    Vector2 LookInput() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<input::InputActionAsset> _asset;
    input::InputAction* _action = nullptr;
};

}  // namespace eng
