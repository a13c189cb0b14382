/*
 * Leads two inputs, an action from an input map file and the click of a UI button, into one Toggle
 * that flips the target's active state. OnCreate loads the map and adds both listeners, OnEnable
 * and OnDisable switch the map together with the component, and OnDestroy takes the listeners off
 * again.
 */
#include "game/core/ui/ActionToggleObject.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/Button.h"

void ActionToggleObject::Describe(eng::Schema<ActionToggleObject>& s) {
    s.Field("actions", &ActionToggleObject::actions, "input map description file under assets/")
        .Field("action", &ActionToggleObject::action, "the button action that toggles, \"Map/Action\"")
        .Field("_target", &ActionToggleObject::_target, "the object shown and hidden")
        .Field("_button", &ActionToggleObject::_button, "the button that toggles; its own when empty")
        .Op("Toggle", &ActionToggleObject::Toggle);
}

void ActionToggleObject::OnCreate() {
    if (!_button) _button = GetComponent<eng::ui::Button>();
    // Added before the map is loaded, so the button still toggles when the file can't be read or
    // the action isn't found.
    if (_button) _button->onClick.runtime.Add(this, &ActionToggleObject::Toggle);
    try {
        _asset = eng::input::InputActionAsset::FromFile(eng::Paths::AssetPath(actions));
    } catch (const std::exception& e) {
        eng::Log::Error("ActionToggleObject on '{}': {}", gameObject().Name(), e.what());
        return;
    }
    _action = _asset->FindAction(action);
    if (!_action) {
        eng::Log::Error("ActionToggleObject on '{}': no action '{}' in {}", gameObject().Name(), action, actions);
        return;
    }
    _action->performed.Add(this, &ActionToggleObject::Performed);
}

void ActionToggleObject::OnEnable() {
    // _asset stays null when loading failed; the component then lives on with its button alone.
    if (_asset) _asset->Enable();
}

void ActionToggleObject::OnDisable() {
    if (_asset) _asset->Disable();
}

void ActionToggleObject::OnDestroy() {
    if (_button) _button->onClick.runtime.Remove(this, &ActionToggleObject::Toggle);
    if (_action) _action->performed.Remove(this, &ActionToggleObject::Performed);
}

void ActionToggleObject::Performed(const eng::input::CallbackContext&) { Toggle(); }

void ActionToggleObject::Toggle() {
    if (eng::GameObject* t = _target.Get()) t->SetActive(!t->ActiveSelf());
}
