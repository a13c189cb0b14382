#pragma once
// Raises the scene's event lists when the player walks in and out.
#include "engine/core/SceneEvent.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class CharaterTriggerSceneEvent : public AbstractCharacterTrigger {
    ENG_COMPONENT(CharaterTriggerSceneEvent, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<CharaterTriggerSceneEvent>& s);

    // Settings
    eng::SceneEvent _onTriggerEnter;
    eng::SceneEvent _onTriggerExit;

protected:
    void OnTriggerEnterHandler() override { _onTriggerEnter.Invoke(); }
    void OnTriggerExitHandler() override { _onTriggerExit.Invoke(); }
};
