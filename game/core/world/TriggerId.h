#pragma once
// Tags an object with an id that id triggers accept or ignore.
#include <string>

#include "engine/core/Component.h"

class TriggerId : public eng::Component {
    ENG_COMPONENT(TriggerId, eng::Component)
public:
    static void Describe(eng::Schema<TriggerId>& s);

    std::string Id;
};
