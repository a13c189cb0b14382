#include "game/core/PC_Controls.h"

#include "engine/input/Devices.h"

namespace {
constexpr int kGodModeHP = 9999999;
}

void PC_Controls::Describe(eng::Schema<PC_Controls>& s) {
    s.Field("_gameplayUI", &PC_Controls::_gameplayUI, "the game's UI, hidden by F1")
        .Field("_helpUI", &PC_Controls::_helpUI, "the help overlay, hidden by F1")
        .Field("_characterHealth", &PC_Controls::_characterHealth, "the player's health, raised by F2")
        .Op("HideUI", &PC_Controls::HideUI);
}

void PC_Controls::OnFrame() {
    const eng::input::KeyboardState& keys = eng::input::Keyboard();
    if (keys[eng::input::Key::F1].pressedThisFrame) HideUI();
    if (keys[eng::input::Key::F2].pressedThisFrame) {
        if (Health* h = _characterHealth.Get()) {
            h->SetTotalHP(kGodModeHP);
            h->Heal(h->TotalHP);
        }
    }
}

void PC_Controls::HideUI() {
    _isUIHidden = !_isUIHidden;
    for (auto* list : {&_gameplayUI, &_helpUI})
        for (const eng::Ref<eng::GameObject>& o : *list)
            if (o) o->SetActive(!_isUIHidden);
    eng::input::SetCursorLocked(_isUIHidden);
}
