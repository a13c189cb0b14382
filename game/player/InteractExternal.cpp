/*
 * Forwards the state's calls to outside listeners and keeps the full-body IK on only from entry to
 * exit, then resets its targets.
 */
#include "game/player/InteractExternal.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

void InteractExternal::Enter() {
    OnEnter.Raise();
    if (eng::FullBodySolver* ik = Owner()._fullBodyIK.Get()) ik->SetEnabled(true);
}

void InteractExternal::Run() { OnPhysicsRun.Raise(); }

void InteractExternal::Exit() {
    OnExit.Raise();
    if (eng::FullBodySolver* ik = Owner()._fullBodyIK.Get()) ik->SetEnabled(false);
    Owner().ResetFBBIKTargets();
}
