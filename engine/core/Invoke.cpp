/*
 * Keeps one list of delayed calls and runs the due ones from Tick. Add looks the operation up at
 * once and stores its due game time; the cancel methods only blank the op of matching entries, and
 * Tick squeezes blanked entries out at the end. A running call may therefore cancel others without
 * shifting the indices Tick is walking.
 */
#include "engine/core/Invoke.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace eng {

namespace {
struct Pending {
    Ref<Component> target;
    // Compared for identity only; the call itself goes through target.
    Component* raw;
    const OpInfo* op;
    double due;
};
std::vector<Pending>& List() {
    // Room for a crowd's stand-up timers up front, so knock-downs in play don't grow it.
    static std::vector<Pending> l = [] {
        std::vector<Pending> v;
        v.reserve(256);
        return v;
    }();
    return l;
}
const OpInfo* FindOpOf(const TypeInfo& t, std::string_view name) {
    for (const TypeInfo* p = &t; p; p = p->base)
        if (const OpInfo* o = p->FindOp(name)) return o;
    return nullptr;
}
}  // namespace

void Invokes::Add(Component* c, std::string_view op, float delay) {
    if (!c) return;
    const OpInfo* info = FindOpOf(c->Type(), op);
    if (!info) {
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.", c->Type().name, op);
        return;
    }
    // A negative delay counts as zero, and the same operation added twice runs twice.
    List().push_back({Ref<Component>(c), c, info, Time::GameTime() + (delay < 0 ? 0 : delay)});
}

void Invokes::Cancel(Component* c, std::string_view op) {
    auto& l = List();
    for (auto& p : l)
        if (p.raw == c && p.op && p.op->name == op) p.op = nullptr;
}

void Invokes::CancelAll(Component* c) {
    for (auto& p : List())
        if (p.raw == c) p.op = nullptr;
}

bool Invokes::IsPending(const Component* c, std::string_view op) {
    for (auto& p : List())
        if (p.raw == c && p.op && p.op->name == op && p.target) return true;
    return false;
}

void Invokes::Tick() {
    auto& l = List();
    if (l.empty()) return;
    double now = Time::GameTime();
    // Calls added by a call wait for the next tick.
    size_t n = l.size();
    // Due calls run in the order they were added, not by due time.
    for (size_t i = 0; i < n; ++i) {
        Pending& p = l[i];
        if (!p.op || !p.target) {
            p.op = nullptr;
            continue;
        }
        if (now + 1e-6 < p.due) continue;
        const OpInfo* op = p.op;
        // Blanked before the call, so this entry no longer counts as pending and the operation can
        // add itself again. p isn't used after the call, since an Add may move the list's storage.
        p.op = nullptr;
        Component* c = p.target.Get();
        OpArg none;
        op->call(c, none);
    }
    size_t w = 0;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].op) l[w++] = l[i];
    l.resize(w);
}

void Invokes::Clear() { List().clear(); }

}  // namespace eng
