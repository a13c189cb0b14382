#pragma once
// A source that reports tagged objects delivered to it (a bin, a mouth, a plate).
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
