/*
 * Schedules coroutines from one shared list. Start takes over the frame and runs it to its first
 * wait, where await_transform notes in the promise what it waits for. Tick then goes through the
 * list at fixed points of the frame and resumes those whose wait is over, and Finish frees a done
 * or stopped routine and wakes the ones waiting on it. Resumed code can start or stop routines, so
 * slots are emptied during a walk and removed later by Compact.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
using H = std::coroutine_handle<Routine::promise_type>;
struct Sched {
    std::vector<H> list;  // every live routine, in start order
    // Ids start at 1 and aren't reused, so 0 can mean no routine and an old handle can't match a
    // newer one.
    uint64_t nextId = 1;
    uint64_t simCount = 0;
    bool inEndOfFrame = false;
    int ticking = 0;
    // Set while the list may hold emptied slots.
    bool dirty = false;
};
Sched& S() {
    static Sched s;
    return s;
}

void Finish(H h);

// Resumes a routine and settles it: done ones are removed and wake whoever waited on them.
void Resume(H h) {
    auto& p = h.promise();
    p.wait = Routine::Wait::None;
    p.running = true;
    h.resume();
    p.running = false;
    // A routine stopped during its own run is still in its frame at that moment, so it is freed
    // only here, once it has suspended.
    if (h.done() || p.stopped) Finish(h);
}

void Finish(H h) {
    Sched& s = S();
    // The promise lives inside the frame, so the id is copied before the frame is destroyed.
    uint64_t id = h.promise().id;
    auto it = std::find(s.list.begin(), s.list.end(), h);
    // The slot is emptied, not erased, so the indexes used by the loops in progress stay right. It
    // also happens before the destroy, so destructors of the routine's locals no longer find it in
    // the list.
    if (it != s.list.end()) {
        *it = H{};
        s.dirty = true;
    }
    h.destroy();
    // Wake routines waiting on this one, right away.
    for (size_t i = 0; i < s.list.size(); ++i) {
        // Read by index and copied, since Resume can start routines and make the vector move its
        // storage.
        H w = s.list[i];
        if (w && w.promise().wait == Routine::Wait::Other && w.promise().waitingFor == id && !w.promise().running)
            Resume(w);
    }
}

void Compact() {
    Sched& s = S();
    // Erasing shifts indexes, so it waits until no Tick is walking the list.
    if (!s.dirty || s.ticking) return;
    s.list.erase(std::remove(s.list.begin(), s.list.end(), H{}), s.list.end());
    s.dirty = false;
}
}  // namespace

bool RoutineHandle::Running() const { return Routines::IsRunning(id); }

namespace {
// Free frames by size. Routines run on the main thread only.
struct FramePool {
    struct Bucket {
        std::size_t size;
        std::vector<void*> free;
    };
    std::vector<Bucket> buckets;
    // Sizes must match exactly, so a reused frame always fits. The reference holds only until
    // another new size grows the vector.
    Bucket& For(std::size_t size) {
        for (Bucket& b : buckets)
            if (b.size == size) return b;
        // Room for a few frames given back at once: a new peak would allocate in play.
        buckets.push_back({size, {}});
        buckets.back().free.reserve(16);
        return buckets.back();
    }
};
// Never destroyed: a frame may be freed by a static torn down after it.
FramePool& Frames() {
    static FramePool* pool = new FramePool;
    return *pool;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // the sanitizer should see every frame freed
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (!kPoolFrames) return ::operator new(size);
    FramePool::Bucket& b = Frames().For(size);
    if (b.free.empty()) return ::operator new(size);
    void* f = b.free.back();
    b.free.pop_back();
    return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!kPoolFrames) {
        ::operator delete(frame);
        return;
    }
    // The operator new that gave out this frame already made the bucket, so this lookup allocates
    // nothing.
    FramePool::Bucket& b = Frames().For(size);
    // Past its reserved room the list may have to allocate. If that fails, the frame goes back to
    // the heap, as an exception leaving a noexcept function would end the program.
    try {
        b.free.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

// Logs and returns, which takes the coroutine to its final suspend. Resume then sees it as done,
// so waiters wake as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

// Notes when the wait began, so that Tick can tell a wait set in this frame or step from an older
// one.
void Routine::promise_type::Mark(Wait w) {
    wait = w;
    frameSet = Time::FrameCount();
    stepSet = S().simCount;
    setInEndOfFrame = S().inEndOfFrame;
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitSeconds& w) {
    Mark(Wait::GameSeconds);
    until = Time::GameTime() + w.seconds;
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitRealSeconds& w) {
    Mark(Wait::RealSeconds);
    until = Time::RealTime() + w.seconds;
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitNextFrame&) {
    Mark(Wait::NextFrame);
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitPhysicsStep&) {
    Mark(Wait::PhysicsStep);
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(const WaitEndOfFrame&) {
    Mark(Wait::EndOfFrame);
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(const RoutineHandle& h) {
    // A routine that has finished or was stopped would never wake anyone, so the caller goes
    // straight on.
    if (!Routines::IsRunning(h.id)) return {true};
    Mark(Wait::Other);
    waitingFor = h.id;
    return {false};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    // Start may already run the nested routine to its end, and then there is nothing to wait for.
    // It is a routine of its own: stopping the outer one by handle leaves it running.
    RoutineHandle h = Routines::Start(owner, std::move(nested));
    return await_transform(h);
}
// Only the pointer is kept, so the awaited object must live until the wait ends.
void Routine::promise_type::SetCondition(void* ctx, bool (*fn)(void*)) {
    Mark(Wait::Condition);
    cond = fn;
    condCtx = ctx;
}

RoutineHandle Routines::Start(Component* owner, Routine r) {
    H h = r.Release();
    if (!h) return {};
    if (owner && (!owner->Alive() || !owner->gameObject().ActiveInHierarchy())) {
        Log::Warning("Routine couldn't be started because the object '{}' is inactive or destroyed",
                     owner->gameObject().Name());
        // The frame is suspended before its first statement, so none of the routine's body has
        // run.
        h.destroy();
        return {};
    }
    Sched& s = S();
    auto& p = h.promise();
    p.owner = owner;
    p.id = s.nextId++;
    // Copied because Resume may finish the routine and free the frame that p refers to.
    uint64_t id = p.id;
    s.list.push_back(h);
    Resume(h);
    return {id};
}

bool Routines::IsRunning(uint64_t id) {
    if (id == 0) return false;
    for (H h : S().list)
        if (h && h.promise().id == id) return !h.promise().stopped;
    return false;
}

static void StopOne(H h) {
    auto& p = h.promise();
    if (p.stopped) return;
    p.stopped = true;
    if (!p.running) Finish(h);  // a running routine is settled when it next suspends
}

void Routines::Stop(const RoutineHandle& handle) {
    if (!handle.id) return;
    for (H h : S().list)
        if (h && h.promise().id == handle.id) {
            // Returns at once, because stopping can wake routines that grow the list and
            // invalidate this loop's iterator.
            StopOne(h);
            return;
        }
}

void Routines::StopAll(Component* owner) {
    Sched& s = S();
    // The size is read on each pass, since stopping one routine can wake another that starts more.
    for (size_t i = 0; i < s.list.size(); ++i) {
        H h = s.list[i];
        if (h && h.promise().owner == owner) StopOne(h);
    }
    Compact();
}

void Routines::OnPhysicsSimulated() { S().simCount++; }

void Routines::Tick(RoutineTick tick) {
    Sched& s = S();
    s.ticking++;
    s.inEndOfFrame = tick == RoutineTick::EndOfFrame;
    const uint64_t frame = Time::FrameCount();
    // Routines started during this tick lie past n and are left for a later one. The second bound
    // covers a list emptied by Clear.
    const size_t n = s.list.size();
    // Below zero means not read yet; each clock is read when first needed and then shared by the
    // rest of the tick.
    double gameTime = -1, realTime = -1;
    for (size_t i = 0; i < n && i < s.list.size(); ++i) {
        H h = s.list[i];
        if (!h) continue;
        auto& p = h.promise();
        if (p.running || p.stopped) continue;
        bool go = false;
        switch (tick) {
            case RoutineTick::AfterPhysicsStep:
                // A wait set at count 5 resumes once the count is 6.
                go = p.wait == Routine::Wait::PhysicsStep && s.simCount > p.stepSet;
                break;
            case RoutineTick::EndOfFrame:
                // A wait set earlier in frame 10 ends with frame 10, but one set during that
                // end-of-frame tick waits for frame 11. Otherwise a routine woken by Finish could
                // be resumed twice in one tick.
                go = p.wait == Routine::Wait::EndOfFrame && (frame > p.frameSet || !p.setInEndOfFrame);
                break;
            case RoutineTick::AfterFrame:
                // No wait handled here ends in the frame that set it, so even zero seconds lasts
                // until the next frame.
                if (frame <= p.frameSet) break;
                switch (p.wait) {
                    case Routine::Wait::NextFrame: go = true; break;
                    case Routine::Wait::GameSeconds:
                        if (gameTime < 0) gameTime = Time::GameTime();
                        // The small margin keeps a wait that is short by a rounding error from
                        // costing another frame.
                        go = gameTime + 1e-6 >= p.until;
                        break;
                    case Routine::Wait::RealSeconds:
                        if (realTime < 0) realTime = Time::RealTime();
                        go = realTime + 1e-6 >= p.until;
                        break;
                    case Routine::Wait::Condition: go = p.cond(p.condCtx); break;
                    default: break;
                }
                break;
        }
        if (go) Resume(h);
    }
    s.inEndOfFrame = false;
    s.ticking--;
    Compact();
}

size_t Routines::Count() {
    size_t n = 0;
    for (H h : S().list)
        if (h && !h.promise().stopped) ++n;
    return n;
}

void Routines::Clear() {
    Sched& s = S();
    // The shared list is emptied first, so destructors that call Stop or IsRunning find nothing.
    // Waiters aren't woken. Not to be called from inside a routine, whose own frame would be
    // destroyed while it runs.
    auto list = s.list;
    s.list.clear();
    for (H h : list)
        if (h) h.destroy();
    s.dirty = false;
}

}  // namespace eng
