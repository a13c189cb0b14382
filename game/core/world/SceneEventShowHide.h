#pragma once
// Show and hide as scene event lists, for a TriggerShowHide that drives anything of the scene.
#include "engine/core/SceneEvent.h"
#include "game/core/IShowHide.h"

class SceneEventShowHide : public eng::Component, public IShowHide {
    ENG_COMPONENT(SceneEventShowHide, eng::Component)
public:
    static void Describe(eng::Schema<SceneEventShowHide>& s);

    // Settings
    eng::SceneEvent _showEvent;
    eng::SceneEvent _hideEvent;

    void Show() override { _showEvent.Invoke(); }
    void Hide() override { _hideEvent.Invoke(); }
};
