#pragma once
// The input blocker: a full-screen object that swallows touches while anything holds a lock.
// Locks are counted (InputLock holds one while enabled); the newest blocker is the registered one.
#include "engine/core/Component.h"

class InputLockObject : public eng::Component {
    ENG_COMPONENT(InputLockObject, eng::Component)
public:
    static eng::Ref<InputLockObject> Instance;
    static int _lockCount;

    static void Lock();
    static void Unlock();
    // Back to no blocker and no locks (a fresh engine in tests).
    static void ResetForTests();

protected:
    void OnCreate() override;
};

class InputLock : public eng::Component {
    ENG_COMPONENT(InputLock, eng::Component)
protected:
    void OnEnable() override;
    void OnDisable() override;
};
