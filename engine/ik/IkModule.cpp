#include "engine/ik/IkModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/FullBodyIK.h"
#include "engine/ik/Grounder.h"
#include "engine/ik/HitReaction.h"
#include "engine/ik/LegIK.h"
#include "engine/ik/LimbIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/ik/OffsetPose.h"
#include "engine/ik/Recoil.h"

namespace eng {

void IkModule::Install(Engine&) {
    RegisterIkComponents();
    FrameLoop::InsertStep(phase::PreLateUpdate, {kIkStep, [] { IKSolver::SolveAllEnabled(); }}, "Animation");
}

void RegisterIkComponents() {
    TypeOf<IKSolver>();
    TypeOf<AimIK>();
    TypeOf<LookAtIK>();
    TypeOf<LimbIK>();
    TypeOf<LegIK>();
    TypeOf<FullBodyIK>();
    TypeOf<Grounder>();
    TypeOf<Recoil>();
    TypeOf<HitReaction>();
    TypeOf<OffsetPose>();
}

}  // namespace eng
