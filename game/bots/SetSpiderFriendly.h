#pragma once
// Makes the spider follower the player's friend when its world action fires, and ends the
// plague follower's friendship: at most one follower is a friend through these hooks.
#include "engine/core/Component.h"

class SetSpiderFriendly : public eng::Component {
    ENG_COMPONENT(SetSpiderFriendly, eng::Component)
public:
    static void Describe(eng::Schema<SetSpiderFriendly>& s);

    void Befriend();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Settings
    eng::Ref<eng::Component> IAction;  // a component implementing IAction
    float _friendlyTime = 300;
};
