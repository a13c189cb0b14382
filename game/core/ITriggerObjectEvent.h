#pragma once
// A source that reports tagged objects delivered to it (into a bin, onto a plate): OnTriggered
// carries the object that holds the tag (readable and assignable whole).
#include "engine/core/Event.h"

namespace eng {
class GameObject;
}

class ITriggerObjectEvent {
public:
    virtual ~ITriggerObjectEvent() = default;
    virtual eng::Event<eng::GameObject*>& GetOnTriggered() = 0;
    virtual void SetOnTriggered(const eng::Event<eng::GameObject*>& e) = 0;
};
