#pragma once
// The desktop start-up: loads the game scene shortly after start and waits for no service.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class PC_Boot : public eng::Component {
    ENG_COMPONENT(PC_Boot, eng::Component)
protected:
    void OnStart() override;

private:
    eng::Routine LoadGame();
};
