#pragma once
// A value that UI bars read and follow without knowing what publishes it (health, armor).
#include "engine/core/Event.h"

template <class T>
class IPublicValue {
public:
    virtual ~IPublicValue() = default;

    virtual T Value() const = 0;
    // The notification as a whole: listeners add and remove themselves on it.
    virtual eng::Event<T>& OnValueChanged() = 0;
    virtual void SetOnValueChanged(const eng::Event<T>& e) = 0;
};
