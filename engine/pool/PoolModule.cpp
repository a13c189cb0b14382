/*
 * Runs the pool's delayed returns on game time as a step of the frame loop, and empties the pools
 * both at install and before the world is torn down.
 */
#include "engine/pool/PoolModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolMember.h"

namespace eng {

void PoolModule::Install(Engine&) {
    TypeOf<PoolMember>();
    ObjectPool::Clear();
    auto step = [] { ObjectPool::Tick(Time::GameTime()); };
    if (!FrameLoop::SetStep(phase::Initialization, "PoolReturns", step))
        FrameLoop::InsertStep(phase::Initialization, {"PoolReturns", step}, "DelayedDestroys");
}

void PoolModule::BeforeWorldTeardown() { ObjectPool::Clear(); }

}  // namespace eng
