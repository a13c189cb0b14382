/*
 * Keeps a single hint object and switches it through a static flag, which holds even while no
 * instance exists.
 */
#include "game/player/ScrollUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void ScrollUI::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(&gameObject());
        return;
    }
    Instance = this;
    _isEnabled = false;
    gameObject().SetActive(false);
}

void ScrollUI::OnEnable() {
    if (!_isEnabled && Instance.Get() == this) gameObject().SetActive(false);
}

void ScrollUI::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void ScrollUI::SetEnabled(bool flag) {
    // Set before SetActive, because OnEnable reads the flag and would switch the object straight
    // off again.
    _isEnabled = flag;
    if (ScrollUI* s = Instance.Get()) s->gameObject().SetActive(flag);
}
