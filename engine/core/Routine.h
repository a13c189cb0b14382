#pragma once
// Routines: C++20 coroutines owned by a component. Starting one runs it up to its first wait.
// A wait description is a plain value, so one shared description serves any number of routines,
// each waiting its full length from its own start; waiting allocates nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace eng {

class Component;
class Routine;

struct WaitSeconds {
    float seconds = 0;
};  // game time
struct WaitRealSeconds {
    float seconds = 0;
};
struct WaitNextFrame {};
struct WaitPhysicsStep {};  // resumes after the next step's simulation and contacts
struct WaitEndOfFrame {};

template <class F>
struct WaitUntilT {
    F cond;
    bool negate;
};
template <class F>
WaitUntilT<F> WaitUntil(F f) {
    return {std::move(f), false};
}
template <class F>
WaitUntilT<F> WaitWhile(F f) {
    return {std::move(f), true};
}

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool Running() const;
};

enum class RoutineTick { AfterPhysicsStep, AfterFrame, EndOfFrame };

class Routine {
public:
    enum class Wait : uint8_t { None, GameSeconds, RealSeconds, NextFrame, PhysicsStep, EndOfFrame, Condition, Other };

    struct promise_type {
        Component* owner = nullptr;
        uint64_t id = 0;
        Wait wait = Wait::None;
        double until = 0;
        uint64_t frameSet = 0;
        uint64_t stepSet = 0;
        bool setInEndOfFrame = false;
        bool (*cond)(void*) = nullptr;
        void* condCtx = nullptr;
        uint64_t waitingFor = 0;
        bool running = false;
        bool stopped = false;

        // Frames come from a pool by size: a routine started again (each jump, fall, landing)
        // reuses the frame a finished one gave back.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(const WaitSeconds& w);
        Suspend await_transform(const WaitRealSeconds& w);
        Suspend await_transform(const WaitNextFrame&);
        Suspend await_transform(const WaitPhysicsStep&);
        Suspend await_transform(const WaitEndOfFrame&);
        Suspend await_transform(std::nullptr_t) { return await_transform(WaitNextFrame{}); }
        Suspend await_transform(const RoutineHandle& h);
        Suspend await_transform(Routine&& nested);  // runs it as a routine of the same owner and waits
        template <class F>
        Suspend await_transform(WaitUntilT<F>& w) {
            if (Check(w)) return {true};
            SetCondition(&w, [](void* p) { return Check(*static_cast<WaitUntilT<F>*>(p)); });
            return {false};
        }
        template <class F>
        Suspend await_transform(WaitUntilT<F>&& w) {
            return await_transform(w);
        }
        // Anything that says when it is done (a tween, say) can be awaited; checked after each frame.
        template <class A>
            requires requires(const A& a) { static_cast<bool>(a.RoutineDone()); }
        Suspend await_transform(const A& a) {
            if (a.RoutineDone()) return {true};
            SetCondition(const_cast<A*>(&a), [](void* p) { return static_cast<const A*>(p)->RoutineDone(); });
            return {false};
        }

    private:
        template <class F>
        static bool Check(WaitUntilT<F>& w) {
            bool v = static_cast<bool>(w.cond());
            return w.negate ? !v : v;
        }
        void SetCondition(void* ctx, bool (*fn)(void*));
        void Mark(Wait w);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = _h;
        _h = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    std::coroutine_handle<promise_type> _h;
};

// The scheduler behind every routine.
class Routines {
public:
    static RoutineHandle Start(Component* owner, Routine r);
    // Takes a routine that was never started and drops it: its frame goes to the pool, so the
    // first start of that routine in play allocates nothing.
    static void Reserve(Routine r) { (void)r; }
    static void Stop(const RoutineHandle& h);
    static void StopAll(Component* owner);
    static bool IsRunning(uint64_t id);
    static void Tick(RoutineTick tick);
    static void OnPhysicsSimulated();  // counts steps for the physics-step wait
    static size_t Count();
    static void Clear();  // destroys every routine (world teardown)
};

}  // namespace eng
