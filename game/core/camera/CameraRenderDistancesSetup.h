#pragma once
// Kept for scene compatibility: the game places it on cameras but it carries no settings and
// does nothing.
#include "engine/core/Component.h"

class CameraRenderDistancesSetup : public eng::Component {
    ENG_COMPONENT(CameraRenderDistancesSetup, eng::Component)
};
