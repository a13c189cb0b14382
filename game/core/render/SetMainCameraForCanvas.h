#pragma once
// Gives a world-space canvas the main camera as its camera once the scene has started.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

class SetMainCameraForCanvas : public eng::Component {
    ENG_COMPONENT(SetMainCameraForCanvas, eng::Component)
public:
    static void Describe(eng::Schema<SetMainCameraForCanvas>& s);

    // Settings
    eng::Ref<eng::ui::Canvas> _canvas;

protected:
    void OnStart() override;
};
