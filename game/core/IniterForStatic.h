#pragma once
// Placed in scenes only to mark where static state is first touched; no behaviour of its own.
#include "engine/core/Component.h"

class IniterForStatic : public eng::Component {
    ENG_COMPONENT(IniterForStatic, eng::Component)
};
