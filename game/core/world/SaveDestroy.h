#pragma once
// Removes an object for good once it has been destroyed: the destruction writes 1 under the save
// id, and from then on the object destroys itself at every start.
#include <string>

#include "engine/core/Component.h"

class SaveDestroy : public eng::Component {
    ENG_COMPONENT(SaveDestroy, eng::Component)
public:
    static void Describe(eng::Schema<SaveDestroy>& s);

    // Settings
    std::string _saveId;

    void DestroyThis();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
