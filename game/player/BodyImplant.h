#pragma once
// A body implant (armor, a backpack, a skin): the body slot creates it on the spine or on the
// body, sets it up and disables it before it is destroyed.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/arsenal/AbstractItem.h"

class BodyController;

class BodyImplant : public AbstractItem {
    ENG_COMPONENT(BodyImplant, AbstractItem)
public:
    static void Describe(eng::Schema<BodyImplant>& s);

    // Settings
    bool IsOverSpine = true;  // hangs on the spine bone, else on the body's root

    // Notifications: the body slot's object on setup; nothing on removal.
    eng::Event<eng::GameObject*> OnSetup;
    eng::Event<> OnDisable;

    virtual void Setup(BodyController* bodyController);
    virtual void Disable() { OnDisable.Raise(); }
};
