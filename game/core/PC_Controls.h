#pragma once
// Desktop debug keys, read straight from the devices: F1 hides the game's UI and the help
// overlay (locking the cursor for mouse look), F2 makes the player all but unkillable.
// The look-speed handling waits for the virtual camera; until then the right button does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/damage/Health.h"

class PC_Controls : public eng::Component {
    ENG_COMPONENT(PC_Controls, eng::Component)
public:
    static void Describe(eng::Schema<PC_Controls>& s);

    void HideUI();
    bool IsUIHidden() const { return _isUIHidden; }

protected:
    void OnFrame() override;

private:
    // Settings
    std::vector<eng::Ref<eng::GameObject>> _gameplayUI;
    std::vector<eng::Ref<eng::GameObject>> _helpUI;
    eng::Ref<Health> _characterHealth;

    // State
    bool _isUIHidden = false;
};
