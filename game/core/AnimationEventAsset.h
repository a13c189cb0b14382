#pragma once
// Names an animation event by asset identity; carries no data.
#include "engine/core/Asset.h"
#include "engine/core/Type.h"

class AnimationEventAsset : public eng::Asset {
    ENG_ASSET(AnimationEventAsset, eng::Asset)
};
