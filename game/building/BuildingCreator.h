#pragma once
// Build mode's placer. For now only the notification every built object raises, which the tool
// gun follows to catch what was just built.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

class BuildingCreator : public eng::Component {
    ENG_COMPONENT(BuildingCreator, eng::Component)
public:
    // Raised with the new object's transform for every object built.
    static eng::Event<eng::Transform*> OnBuild;

    // A fresh process's state (tests).
    static void ResetStatics();
};
