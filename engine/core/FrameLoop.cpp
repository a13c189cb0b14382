/*
 * Keeps two descriptions of the frame: a default, and the current one that frames run from, which
 * starts as a copy. The built-in layout is ordered names without functions; SetStep fills them in
 * and InsertStep adds new ones, in both descriptions. SetCurrent and ResetToBuiltIn put a new
 * object behind the shared pointer, leaving the old one to whoever still holds it.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <memory>

namespace eng {

// The result points into the vector, so adding or removing steps can leave it dangling.
FrameStep* FramePhase::Find(const std::string& step) {
    for (auto& s : steps)
        if (s.name == step) return &s;
    return nullptr;
}
bool FramePhase::Remove(const std::string& step) {
    auto it = std::find_if(steps.begin(), steps.end(), [&](const FrameStep& s) { return s.name == step; });
    if (it == steps.end()) return false;
    steps.erase(it);
    return true;
}
FramePhase* FrameLoopDescription::Find(const std::string& p) {
    for (auto& ph : phases)
        if (ph.name == p) return &ph;
    return nullptr;
}
FrameStep* FrameLoopDescription::FindStep(const std::string& p, const std::string& s) {
    FramePhase* ph = Find(p);
    return ph ? ph->Find(s) : nullptr;
}

namespace {
FrameLoopDescription BuiltIn() {
    auto steps = [](std::initializer_list<const char*> names) {
        std::vector<FrameStep> v;
        // A null function marks an empty slot; its place in the list fixes when it runs once
        // SetStep fills it.
        for (const char* n : names) v.push_back({n, nullptr});
        return v;
    };
    FrameLoopDescription d;
    d.phases = {
        {phase::Initialization, steps({"MainThreadQueue", "DelayedDestroys"})},
        {phase::Input, steps({"InputUpdate"})},
        {phase::FixedUpdate, steps({"ScriptRunStarts", "ScriptRunPhysicsStep", "PhysicsAnimation", "PhysicsSimulate",
                                    "PhysicsContacts", "PhysicsStepRoutines"})},
        {phase::Update, steps({"ScriptRunStarts", "ScriptRunFrame", "FrameRoutines", "DelayedCalls", "UpdateTasks"})},
        {phase::PreLateUpdate, steps({"Animation", "ParticleSystemBeginUpdateAll"})},
        {phase::LateUpdate, steps({"ScriptRunLateFrame", "LateUpdateTasks"})},
        {phase::PostLateUpdate, steps({"ParticleSystemEndUpdateAll", "Render"})},
        {phase::EndOfFrame, steps({"EndOfFrameRoutines", "DeferredDestroy", "PrefsFlush", "SceneLoads"})},
    };
    return d;
}
FrameLoopDescription& Def() {
    static FrameLoopDescription d = BuiltIn();
    return d;
}
std::shared_ptr<FrameLoopDescription>& CurPtr() {
    // Copied from the default on first use; later edits made through Default() don't reach it.
    static std::shared_ptr<FrameLoopDescription> d = std::make_shared<FrameLoopDescription>(Def());
    return d;
}
FrameLoopDescription& Cur() { return *CurPtr(); }
}  // namespace

FrameLoopDescription& FrameLoop::Default() { return Def(); }
const FrameLoopDescription& FrameLoop::Current() { return Cur(); }
// A frame in progress keeps the description it started with.
void FrameLoop::SetCurrent(const FrameLoopDescription& d) { CurPtr() = std::make_shared<FrameLoopDescription>(d); }
std::shared_ptr<const FrameLoopDescription> FrameLoop::CurrentShared() { return CurPtr(); }

bool FrameLoop::SetStep(const std::string& p, const std::string& s, std::function<void()> fn) {
    // Becomes true if either description has the step. An unknown name changes nothing, so the
    // result is the one sign of a misspelt step.
    bool found = false;
    for (FrameLoopDescription* d : {&Def(), &Cur()}) {
        if (FramePhase* ph = d->Find(p))
            for (auto& st : ph->steps)
                if (st.name == s) {
                    // The loop goes on after a match, so each step of that name in the phase gets
                    // the function.
                    st.run = fn;
                    found = true;
                }
    }
    return found;
}

void FrameLoop::InsertStep(const std::string& p, FrameStep step, const std::string& after) {
    for (FrameLoopDescription* d : {&Def(), &Cur()}) {
        FramePhase* ph = d->Find(p);
        if (!ph) continue;
        auto it = ph->steps.end();
        // The scan doesn't stop at a match, so the last step with that name wins; an unknown name
        // leaves the new step at the end.
        if (!after.empty())
            for (auto i = ph->steps.begin(); i != ph->steps.end(); ++i)
                if (i->name == after) it = i + 1;
        ph->steps.insert(it, step);
    }
}

void FrameLoop::ResetToBuiltIn() {
    // Functions set earlier are dropped along with inserted steps, so both have to be installed
    // again afterwards.
    Def() = BuiltIn();
    CurPtr() = std::make_shared<FrameLoopDescription>(Def());
}

}  // namespace eng
