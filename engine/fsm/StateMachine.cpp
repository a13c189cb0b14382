/*
 * Holds the state machine's lookups, transitions and state changes. States are found by their
 * dynamic type in a short linear list. Both forms of SetState and the transitions in Run go
 * through Require, which throws for a type never added, and then ChangeTo, which calls Exit and
 * Enter.
 */
#include "engine/fsm/StateMachine.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng::fsm {

namespace {
std::string ShortName(const char* mangled) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : mangled;
    // The demangler allocates its result with malloc, so it has to be freed here; free accepts the
    // null left by a failure.
    std::free(raw);
    // Keep the last component, ignoring "::" inside template arguments.
    int depth = 0;
    size_t cut = 0;
    // The cut moves past each "::" at depth 0: game::Wait<eng::Vec> gives Wait<eng::Vec>.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}
}  // namespace

std::string StateTypeName(const std::type_info& type) { return ShortName(type.name()); }

void StateMachine::AddState(std::shared_ptr<IState> state) {
    if (!state) return;
    const IState& s = *state;
    std::type_index type(typeid(s));
    for (Entry& e : _states)
        if (e.type == type) {
            // Must come before the move, which empties state. The replacement becomes current
            // without an Exit or Enter call.
            if (_current == e.state.get()) _current = state.get();
            e.state = std::move(state);
            return;
        }
    _states.push_back({type, std::move(state)});
}

IState* StateMachine::Find(std::type_index type) const {
    for (const Entry& e : _states)
        if (e.type == type) return e.state.get();
    return nullptr;
}

IState* StateMachine::Require(std::type_index type) const {
    IState* s = Find(type);
    if (!s) throw MissingStateError("You didn't add the <" + ShortName(type.name()) + "> state!");
    return s;
}

void StateMachine::SetState(std::type_index type) { ChangeTo(Require(type)); }

void StateMachine::SetState(IState* state) {
    if (!state) return;
    // Only the type of the argument counts: the state entered is the one stored for that type.
    ChangeTo(Require(std::type_index(typeid(*state))));
}

void StateMachine::ChangeTo(IState* next) {
    IState* old = _current;
    if (old) old->Exit();
    // Current before Enter, so an Enter that changes state again wins.
    _current = next;
    next->Enter();
}

void StateMachine::Run() {
    const Transition* taken = nullptr;
    for (const Transition& t : _any)
        if (t.condition && t.condition()) {
            // A match here skips the current state's own transitions for this run, even when its
            // target is already current.
            taken = &t;
            break;
        }
    if (!taken && _current) {
        std::type_index cur(typeid(*_current));
        for (const Transition& t : _from)
            if (t.from == cur && t.condition && t.condition()) {
                taken = &t;
                break;
            }
    }
    if (taken) {
        IState* target = Require(taken->to);
        if (target != _current) ChangeTo(target);
    }
    // Runs whatever is current now, which may differ from target if its Enter changed state again.
    if (_current) _current->Run();
}

void StateMachine::PhysicsRun() {
    if (_current) _current->PhysicsRun();
}

}  // namespace eng::fsm
