#pragma once
// Objects that must follow the final pose of the player (after the puppet wrote it and the IK
// was solved): aim lines, pose followers.
class IUpdateAfterIK {
public:
    virtual ~IUpdateAfterIK() = default;
    virtual void ManualUpdate() = 0;
};
