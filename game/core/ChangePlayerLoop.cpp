/*
 * Edits a description of the current frame loop and installs it whole at the end, so leaving early
 * changes nothing. A second run finds no step in the old phase and leaves the loop as it is.
 */
#include "game/core/ChangePlayerLoop.h"

#include "engine/core/FrameLoop.h"

namespace {
constexpr const char* kParticlesBegin = "ParticleSystemBeginUpdateAll";
}

void ChangePlayerLoop::OnStart() {
    if (defaultLoop) {
        eng::FrameLoop::SetCurrent(eng::FrameLoop::Default());
        return;
    }
    eng::FrameLoopDescription loop = eng::FrameLoop::Current();
    eng::FramePhase* from = loop.Find(eng::phase::PreLateUpdate);
    eng::FramePhase* to = loop.Find(eng::phase::PostLateUpdate);
    eng::FrameStep* step = from ? from->Find(kParticlesBegin) : nullptr;
    if (!step || !to) return;
    // Copied out before the removal, because step points into the phase that Remove is about to
    // change.
    eng::FrameStep moved = *step;
    from->Remove(kParticlesBegin);
    to->steps.push_back(std::move(moved));
    eng::FrameLoop::SetCurrent(loop);
}
