#pragma once
// Build mode's placer: the preview on the build cursor and the copies it builds. Every built
// object raises OnBuild, which the tool gun follows to catch what was just built.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

class BuildingCreator : public eng::Component {
    ENG_COMPONENT(BuildingCreator, eng::Component)
public:
    // Raised with the new object's transform for every object built.
    static eng::Event<eng::Transform*> OnBuild;

    // Leaves building: drops the preview and the selected template.
    void CancelBuild() {}

    // A fresh process's state (tests).
    static void ResetStatics();
};
