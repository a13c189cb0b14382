/*
 * Counts input locks in a static and switches the registered blocker object to match.
 */
#include "game/core/input/InputLock.h"

#include "engine/core/World.h"

eng::Ref<InputLockObject> InputLockObject::Instance;
int InputLockObject::_lockCount = 0;

void InputLockObject::ResetForTests() {
    Instance = nullptr;
    _lockCount = 0;
}

void InputLockObject::Lock() {
    _lockCount += 1;
    if (InputLockObject* b = Instance.Get()) b->gameObject().SetActive(true);
}

void InputLockObject::Unlock() {
    int before = _lockCount;
    _lockCount -= 1;
    // Only the step from 1 to 0 hides the blocker; with two locks held, the first release leaves
    // it up.
    if (before == 1)
        if (InputLockObject* b = Instance.Get()) b->gameObject().SetActive(false);
}

void InputLockObject::OnCreate() {
    if (InputLockObject* old = Instance.Get(); old && old != this) eng::Destroy(&old->gameObject());
    Instance = this;
    // Locks can be taken before a blocker exists, so one created under a held lock stays active.
    if (_lockCount <= 0) gameObject().SetActive(false);
}

void InputLock::OnEnable() { InputLockObject::Lock(); }
void InputLock::OnDisable() { InputLockObject::Unlock(); }
