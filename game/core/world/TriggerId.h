#pragma once
// Tags a deliverable object with an id that id triggers compare with their keys.
#include <string>

#include "engine/core/Component.h"

class TriggerId : public eng::Component {
    ENG_COMPONENT(TriggerId, eng::Component)
public:
    static void Describe(eng::Schema<TriggerId>& s) { s.Field("Id", &TriggerId::Id, "the id compared with the triggers' keys"); }

    std::string Id;
};
