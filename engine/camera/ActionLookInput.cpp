/*
 * Loads an input asset when the component is created, switches it on and off with the component,
 * and reads one of its actions as the look vector. If loading or lookup fails, _action stays null
 * and LookInput returns zero.
 */
#include "engine/camera/ActionLookInput.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

void ActionLookInput::Describe(Schema<ActionLookInput>& s) {
    s.Field("actions", &ActionLookInput::actions, "input map description file under assets/")
        .Field("action", &ActionLookInput::action, "the 2D action read as the look, \"Map/Action\"");
}

void ActionLookInput::OnCreate() {
    try {
        _asset = input::InputActionAsset::FromFile(Paths::AssetPath(actions));
    } catch (const std::exception& e) {
        // A failed load ends here with _asset still null, which is why OnEnable and OnDisable test
        // it.
        Log::Error("ActionLookInput on '{}': {}", gameObject().Name(), e.what());
        return;
    }
    _action = _asset->FindAction(action);
    if (!_action) Log::Error("ActionLookInput on '{}': no action '{}' in {}", gameObject().Name(), action, actions);
}

void ActionLookInput::OnEnable() {
    if (_asset) _asset->Enable();
}

void ActionLookInput::OnDisable() {
    if (_asset) _asset->Disable();
}

Vector2 ActionLookInput::LookInput() { return _action ? _action->ReadValue<Vector2>() : Vector2{0, 0}; }

}  // namespace eng
