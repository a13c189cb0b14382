#pragma once
// A finite-state machine with one state object per state type. Before each run it takes the
// first transition whose condition holds (transitions from any state first, then those from the
// current state, each in the order added) and switches to its target unless that is the current
// state; then it runs the current state. A direct SetState always exits the old state and enters
// the new one, even when both are the same. Asking for a type never added throws
// MissingStateError("You didn't add the <Name> state!"). Running allocates nothing.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace eng::fsm {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() {}
    virtual void Run() {}
    virtual void PhysicsRun() {}
    virtual void Exit() {}
};

struct MissingStateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The readable name of a type: demangled, without namespaces or enclosing classes.
std::string StateTypeName(const std::type_info& type);

class StateMachine {
public:
    using Condition = std::function<bool()>;

    // Adds a state keyed by its dynamic type; a second state of one type replaces the first.
    void AddState(std::shared_ptr<IState> state);
    void AddStates(const std::vector<std::shared_ptr<IState>>& states) {
        for (const auto& s : states) AddState(s);
    }
    bool HasState(const std::type_info& type) const { return Find(std::type_index(type)) != nullptr; }
    template <class T>
    T* GetState() const {
        return static_cast<T*>(Require(std::type_index(typeid(T))));
    }

    template <class To>
    void AddAnyTransition(Condition condition) {
        _any.push_back({std::type_index(typeid(To)), std::type_index(typeid(To)), std::move(condition)});
    }
    template <class From, class To>
    void AddTransition(Condition condition) {
        _from.push_back({std::type_index(typeid(From)), std::type_index(typeid(To)), std::move(condition)});
    }

    template <class T>
    void SetState() {
        SetState(std::type_index(typeid(T)));
    }
    void SetState(std::type_index type);
    void SetState(IState* state);  // must be one of the added states

    template <class T>
    bool IsInState() const {
        return _current && std::type_index(typeid(*_current)) == std::type_index(typeid(T));
    }
    IState* CurrentState() const { return _current; }

    // Transitions, then the current state's per-frame work.
    void Run();
    // The current state's per-physics-step work (no transitions).
    void PhysicsRun();

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<IState> state;
    };
    struct Transition {
        std::type_index from;
        std::type_index to;
        Condition condition;
    };
    IState* Find(std::type_index type) const;
    IState* Require(std::type_index type) const;
    void ChangeTo(IState* next);

    std::vector<Entry> _states;
    std::vector<Transition> _any;
    std::vector<Transition> _from;
    IState* _current = nullptr;
};

}  // namespace eng::fsm
