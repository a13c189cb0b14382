#pragma once
// A leg implant: changes how the mover hovers and walks while it is worn. The legs slot creates
// it from its template, sets it up, runs it each frame and disables it before it is destroyed.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/arsenal/AbstractItem.h"

class CharacterThirdPerson;
class LegsController;

class LegsImplant : public AbstractItem {
    ENG_COMPONENT(LegsImplant, AbstractItem)
public:
    static void Describe(eng::Schema<LegsImplant>& s);

    // Settings
    bool IsUsingFullLegs = false;  // replaces the whole legs (one piece on the hips)

    // Notifications: the legs slot's object on setup; nothing on removal.
    eng::Event<eng::GameObject*> OnSetup;
    eng::Event<> OnDisable;

    virtual void Setup(CharacterThirdPerson* character, LegsController* legsController);
    virtual void Run(CharacterThirdPerson* character) { (void)character; }
    virtual void Disable() { OnDisable.Raise(); }
};
