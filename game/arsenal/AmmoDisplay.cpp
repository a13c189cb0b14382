/*
 * Keeps one ammunition text on the HUD that weapons reach through static calls, which do nothing
 * while no display or text exists.
 */
#include "game/arsenal/AmmoDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void AmmoDisplay::Describe(eng::Schema<AmmoDisplay>& s) {
    s.Field("_textField", &AmmoDisplay::_textField, "the count text");
}

void AmmoDisplay::OnCreate() {
    // A duplicate leaves before it touches `Instance` or its text.
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (eng::ui::Text* t = _textField.Get()) t->gameObject().SetActive(false);
}

void AmmoDisplay::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the display that stayed.
    if (Instance.Get() == this) Instance = nullptr;
}

void AmmoDisplay::SetAmmoText(int count) {
    if (AmmoDisplay* d = Instance.Get())
        if (eng::ui::Text* t = d->_textField.Get()) t->text = std::to_string(count);
}

void AmmoDisplay::SetEnable(bool enabled) {
    if (AmmoDisplay* d = Instance.Get())
        if (eng::ui::Text* t = d->_textField.Get()) t->gameObject().SetActive(enabled);
}
