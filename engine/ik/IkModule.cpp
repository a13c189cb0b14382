/*
 * Registers the IK component types and adds one frame step to PreLateUpdate that solves the
 * enabled solvers. The step is placed relative to "Animation", so that IK corrects the frame's
 * animated pose.
 */
#include "engine/ik/IkModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/FootGrounder.h"
#include "engine/ik/HitReactionSolver.h"
#include "engine/ik/LegSolver.h"
#include "engine/ik/LimbSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/PoseOffset.h"
#include "engine/ik/RecoilSolver.h"

namespace eng {

void IkModule::Install(Engine&) {
    RegisterIkComponents();
    FrameLoop::InsertStep(phase::PreLateUpdate, {kIkStep, [] { IKSolver::SolveAllEnabled(); }}, "Animation");
}

// A new IK component type needs its own line here.
void RegisterIkComponents() {
    TypeOf<IKSolver>();
    TypeOf<AimSolver>();
    TypeOf<LookAtSolver>();
    TypeOf<LimbSolver>();
    TypeOf<LegSolver>();
    TypeOf<FullBodySolver>();
    TypeOf<FootGrounder>();
    TypeOf<RecoilSolver>();
    TypeOf<HitReactionSolver>();
    TypeOf<PoseOffset>();
}

}  // namespace eng
