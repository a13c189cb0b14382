#pragma once
// A scene control's analytics hook: `Send` reports the set message as an event without parameters.
#include <string>

#include "engine/core/Component.h"

class SendEvent : public eng::Component {
    ENG_COMPONENT(SendEvent, eng::Component)
public:
    static void Describe(eng::Schema<SendEvent>& s) {
        s.Field("message", &SendEvent::_message, "the event name sent, unchanged").Op("Send", &SendEvent::Send);
    }

    void Send();

private:
    // Settings
    std::string _message;
};
