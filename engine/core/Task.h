/*
 * Runs coroutines that start at once, pause on a Wait and continue when Tasks::Tick finds the wait
 * over. The coroutine frame and its Task handles share a TaskState, which outlives the frame and
 * tells whether the work is done or cancelled. When a task ends, its frame frees itself and
 * control passes straight to the task awaiting it. Cancelling only sets a flag shared by source
 * and tokens; the frame is ended later, in a Tick.
 */
#pragma once
// Async tasks resumed by the frame loop: millisecond delays in game or real time, the next frame,
// or a condition, each in a named phase (per frame or after frame), cancelled by a token.
// A cancelled task ends where it waits; a task awaiting it ends with it.
#include <coroutine>
#include <memory>
#include <vector>

namespace eng {

class Component;

struct CancelState {
    bool cancelled = false;
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancelState> s) : _s(std::move(s)) {}
    // A default token has no state and so never reports cancellation.
    bool IsCancellationRequested() const { return _s && _s->cancelled; }
    bool CanBeCancelled() const { return static_cast<bool>(_s); }

private:
    std::shared_ptr<CancelState> _s;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _s(std::make_shared<CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(_s); }
    // There is no way back: tokens handed out before and after this call share the flag and all
    // read as cancelled.
    void Cancel() { _s->cancelled = true; }
    bool IsCancellationRequested() const { return _s->cancelled; }

private:
    std::shared_ptr<CancelState> _s;
};

// Cancels (and forgets) the token source tied to a component's destruction.
void CancelDestroyToken(Component& c);

enum class TaskPhase { Update, LateUpdate };
enum class DelayKind { GameTime, RealTime };

// On cancellation both done and cancelled are set, so IsCompleted is true for a cancelled task as
// well.
struct TaskState {
    bool done = false;
    bool cancelled = false;
    std::coroutine_handle<> continuation;
    std::shared_ptr<TaskState> parent;  // the task that awaits this one
    std::coroutine_handle<> self;
};

class Task {
public:
    struct promise_type {
        std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
        Task get_return_object() {
            state->self = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(state);
        }
        // The body runs up to its first real suspension before the caller receives the Task, so a
        // task that never waits is already complete by then.
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct Final {
            // Must be false: await_suspend is where the frame is freed and the awaiting task is
            // resumed.
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // The promise and this awaiter both live in the frame, so the state and the next
                // handle are taken into locals first; after destroy nothing else may be touched.
                std::shared_ptr<TaskState> s = h.promise().state;
                s->done = true;
                s->self = {};
                auto next = s->continuation;
                h.destroy();
                // Returning the handle resumes it without nesting a call, so long chains of tasks
                // don't deepen the stack.
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    // An empty Task counts as complete, so awaiting it does not suspend and await_suspend never
    // meets a null state.
    bool IsCompleted() const { return !_s || _s->done; }
    bool IsCanceled() const { return _s && _s->cancelled; }
    // Nothing to do: dropping the handle leaves the frame running, and the frame frees itself at
    // its end.
    void Forget() {}

    bool await_ready() const noexcept { return IsCompleted(); }
    // There is room for one awaiting coroutine, so a pending task must not be awaited by two.
    void await_suspend(std::coroutine_handle<> h) const noexcept { _s->continuation = h; }
    void await_resume() const noexcept {}
    const std::shared_ptr<TaskState>& State() const { return _s; }

private:
    explicit Task(std::shared_ptr<TaskState> s) : _s(std::move(s)) {}
    std::shared_ptr<TaskState> _s;
};

class Tasks {
public:
    struct Wait {
        enum class Kind { Delay, NextFrame, Condition } kind;
        DelayKind delayKind = DelayKind::GameTime;
        TaskPhase phase = TaskPhase::Update;
        double until = 0;
        CancellationToken token;
        bool (*cond)(void*) = nullptr;
        void* condCtx = nullptr;

        // Delay and NextFrame always suspend, even for 0 ms, and so pass through a Tick.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    template <class F>
    struct CondWait : Wait {
        F f;
        CondWait(F fn, TaskPhase p, CancellationToken t) : Wait{Kind::Condition, DelayKind::GameTime, p, 0, std::move(t)}, f(std::move(fn)) {
            // Stores a plain function pointer, because the list keeps only the Wait part of this
            // object and F is unknown there.
            cond = [](void* c) { return static_cast<bool>(static_cast<CondWait*>(c)->f()); };
        }
        // A condition that already holds continues at once, without a Tick or a look at the token.
        bool await_ready() noexcept { return static_cast<bool>(f()); }
        void await_suspend(std::coroutine_handle<> h) {
            // Taken only now, when this object rests in the suspended frame and will not move. It
            // must be set before the call below, which copies the Wait into the list.
            condCtx = this;
            Wait::await_suspend(h);
        }
    };

    static Wait Delay(int milliseconds, DelayKind kind = DelayKind::GameTime, TaskPhase phase = TaskPhase::Update,
                      CancellationToken token = {});
    static Wait NextFrame(TaskPhase phase = TaskPhase::Update, CancellationToken token = {});
    template <class F>
    static CondWait<F> WaitUntil(F f, TaskPhase phase = TaskPhase::Update, CancellationToken token = {}) {
        return CondWait<F>(std::move(f), phase, std::move(token));
    }

    static void Tick(TaskPhase phase);
    static size_t Pending();
    static void Clear();
};

}  // namespace eng
