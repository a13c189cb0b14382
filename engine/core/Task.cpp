/*
 * Keeps one list of suspended coroutines and works through it in Tick. Awaiting a Wait adds the
 * handle, a copy of the wait and the current frame number; Tick takes out entries that are
 * cancelled or due, closes the gaps, then destroys the cancelled frames and resumes the due ones.
 * The clocks and frame count must be advanced before Tick for waits to progress.
 */
#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
struct Entry {
    std::coroutine_handle<> h;
    Tasks::Wait w;
    uint64_t frameSet;
};
std::vector<Entry>& List() {
    static std::vector<Entry> l;
    return l;
}

// Ends a waiting task's frame, and every task awaiting it.
void CancelFrame(std::coroutine_handle<> h) {
    // Find the state through the promise: every waiting frame here is a Task frame.
    auto th = std::coroutine_handle<Task::promise_type>::from_address(h.address());
    // Held here because destroying the frame drops the promise's share. If A awaits B and B is on
    // the list, B's frame goes first, then A's through the saved continuation.
    std::shared_ptr<TaskState> s = th.promise().state;
    s->cancelled = true;
    s->done = true;
    s->self = {};
    auto parent = s->continuation;
    th.destroy();
    if (parent) CancelFrame(parent);
}
}  // namespace

// Rethrows to learn the exception's type. It is not passed on: the task ends as done and a task
// awaiting it resumes normally.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Task failed: {}", e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown error");
    }
}

void Tasks::Wait::await_suspend(std::coroutine_handle<> h) {
    List().push_back({h, *this, Time::FrameCount()});
}

Tasks::Wait Tasks::Delay(int ms, DelayKind kind, TaskPhase phase, CancellationToken token) {
    Wait w{Wait::Kind::Delay, kind, phase, 0, std::move(token)};
    double now = kind == DelayKind::RealTime ? Time::RealTime() : Time::GameTime();
    // Fixed when Delay is called, not when it is awaited: 1500 ms at time 10.0 gives 11.5.
    w.until = now + ms / 1000.0;
    return w;
}

Tasks::Wait Tasks::NextFrame(TaskPhase phase, CancellationToken token) {
    return Wait{Wait::Kind::NextFrame, DelayKind::GameTime, phase, 0, std::move(token)};
}

void Tasks::Tick(TaskPhase phase) {
    auto& l = List();
    if (l.empty()) return;
    const uint64_t frame = Time::FrameCount();
    double game = Time::GameTime(), real = -1;
    // Waits added while resuming are seen next tick. Scratch lists are kept to avoid allocating.
    static std::vector<std::coroutine_handle<>> ready;
    static std::vector<std::coroutine_handle<>> cancelled;
    ready.clear();
    cancelled.clear();
    size_t w = 0;
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = l[i];
        bool keep = true;
        // Tested before phase and frame, so a cancelled wait ends at the next Tick of either
        // phase.
        if (e.w.token.IsCancellationRequested()) {
            cancelled.push_back(e.h);
            keep = false;
        } else if (e.w.phase == phase && frame > e.frameSet) {
            // A wait cannot end in the frame that set it: Delay(0) set in frame 10 ends in frame
            // 11 at the earliest.
            bool go = false;
            switch (e.w.kind) {
                case Wait::Kind::NextFrame: go = true; break;
                case Wait::Kind::Delay:
                    if (e.w.delayKind == DelayKind::RealTime) {
                        // Read at most once per tick, and only if a real-time delay asks for it;
                        // -1 marks it unread.
                        if (real < 0) real = Time::RealTime();
                        // The small margin absorbs rounding: with until at 2.5, a clock at
                        // 2.4999995 is enough.
                        go = real + 1e-6 >= e.w.until;
                    } else {
                        go = game + 1e-6 >= e.w.until;
                    }
                    break;
                case Wait::Kind::Condition: go = e.w.cond(e.w.condCtx); break;
            }
            if (go) {
                ready.push_back(e.h);
                keep = false;
            }
        }
        if (keep) l[w++] = std::move(e);
    }
    // Keep entries appended during this scan (none yet: we resume after compaction).
    for (size_t i = n; i < l.size(); ++i) l[w++] = std::move(l[i]);
    l.resize(w);
    for (size_t i = 0; i < cancelled.size(); ++i) CancelFrame(cancelled[i]);
    // Resuming can start other ticks' work but never re-enters this tick.
    std::vector<std::coroutine_handle<>> now;
    // The handles run from a local, so the static list is empty meanwhile; the swap after the loop
    // returns the buffer for reuse.
    now.swap(ready);
    for (auto h : now) h.resume();
    now.clear();
    ready.swap(now);
}

size_t Tasks::Pending() { return List().size(); }

void Tasks::Clear() {
    // Emptied before the frames go, since destroying them runs the destructors of their locals,
    // which may reach this list.
    auto l = std::move(List());
    List().clear();
    for (auto& e : l) e.h.destroy();
}

}  // namespace eng
