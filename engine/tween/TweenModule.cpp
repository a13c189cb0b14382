/*
 * Runs Tweens::Update once per frame with both clocks, and empties the tween store on install and
 * before world teardown.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace eng {

void TweenModule::Install(Engine&) {
    Tweens::Clear();
    auto step = [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); };
    // Inserts only when no step of that name could be replaced, so a repeated install does not
    // step tweens twice.
    if (!FrameLoop::SetStep(phase::Update, "Tweens", step))
        FrameLoop::InsertStep(phase::Update, {"Tweens", step}, "ScriptRunFrame");
}

void TweenModule::BeforeWorldTeardown() { Tweens::Clear(); }

}  // namespace eng
