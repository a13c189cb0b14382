#pragma once
// A free-flying debug camera: Move pushes it along the main camera's facing, in its own axes.
// The step is per frame, not per second, as the debug tool always was.
#include "engine/core/Component.h"
#include "game/core/input/GameControls.h"

class FlyingCamera : public eng::Component {
    ENG_COMPONENT(FlyingCamera, eng::Component)
public:
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::Transform> cam;
    static ::GameControls* _gameControls;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
};
