/*
 * Stores calls to named component operations, reads and writes them as JSON, and runs them.
 * Reading fills the list at once but defers the check of operation against target, because a
 * target may be an object that has not been built yet. The check and the later invocation use the
 * same lookup by name through the target's type and its bases. Invoking runs the file's calls in
 * list order and then raises the runtime listeners.
 */
#include "engine/core/SceneEvent.h"

#include <utility>

#include "engine/core/Log.h"

namespace eng {

// The type itself is searched before its bases, so an operation registered on a derived type hides
// one of the same name further up. Null means the whole chain lacks it.
const OpInfo* FindOperation(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (const OpInfo* o = t->FindOp(name)) return o;
    return nullptr;
}

void SceneEvent::Invoke() const {
    for (const SceneCall& c : calls) {
        Component* target = c.target.Get();
        if (!target) continue;  // destroyed since the file was loaded
        const OpInfo* op = FindOperation(target->Type(), c.operation);
        // A missing operation costs this one call; the loop goes on and the runtime listeners
        // still run.
        if (!op) {
            Log::Error("Scene event: {} has no operation {}", target->Type().name, c.operation);
            continue;
        }
        op->call(target, c.arg);
    }
    runtime.Raise();
}

void Serde<SceneEvent>::Read(const Json& j, SceneEvent& m, LoadContext& ctx) {
    m.calls.clear();
    if (!j.is_array()) ThrowSetting("a list of calls [{\"target\": ref, \"op\": name, \"arg\": value}]", j);
    // Sized once before the loop: the deferred checks keep pointers to the elements, which would
    // dangle if the vector grew and moved them.
    m.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string())
            ThrowSetting("a call {\"target\": ref, \"op\": name}", e);
        SceneCall& call = m.calls[i];
        call.operation = e["op"].get<std::string>();
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            if (a.is_boolean()) {
                call.arg.kind = OpArg::Kind::Bool;
                call.arg.b = a.get<bool>();
            } else if (a.is_number_integer()) {
                // The range is tested in the number's own signedness. Read as signed,
                // 18446744073709551615 would become -1 and pass as an int.
                if (a.is_number_unsigned() ? !std::in_range<int>(a.get<uint64_t>()) : !std::in_range<int>(a.get<int64_t>()))
                    ThrowSetting("an int argument in range", a);
                call.arg.kind = OpArg::Kind::Int;
                call.arg.i = a.get<int>();
                // Filled as well because the check below lets a Float operation take an Int
                // argument: 2 in the file gives i = 2 and f = 2.0.
                call.arg.f = static_cast<float>(call.arg.i);
            } else if (a.is_number()) {
                if (!IsFloatNumber(a)) ThrowSetting("a float argument in range", a);
                call.arg.kind = OpArg::Kind::Float;
                call.arg.f = a.get<float>();
            } else if (a.is_string()) {
                call.arg.kind = OpArg::Kind::String;
                call.arg.s = a.get<std::string>();
            } else {
                ThrowSetting("a bool, number or string argument", a);
            }
        }
        Serde<Ref<Component>>::Read(e["target"], call.target, ctx);
        // Check the operation once the target is known.
        SceneCall* slot = &call;
        ctx.Defer([slot] {
            Component* t = slot->target.Get();
            if (!t) return;
            const OpInfo* op = FindOperation(t->Type(), slot->operation);
            if (!op) throw SettingError("component " + t->Type().name + " has no operation '" + slot->operation + "'");
            // An operation without an argument accepts whatever the file gives, and Float widens
            // from Int. Int does not accept Float, so 1.5 is never cut to 1.
            bool ok = op->arg == OpArg::Kind::None || op->arg == slot->arg.kind ||
                      (op->arg == OpArg::Kind::Float && slot->arg.kind == OpArg::Kind::Int);
            if (!ok) throw SettingError("operation '" + slot->operation + "' takes a different argument");
        });
    }
}

Json Serde<SceneEvent>::Write(const SceneEvent& m, SaveContext& ctx) {
    Json a = Json::array();
    for (const SceneCall& c : m.calls) {
        Json e = Json::object();
        e["target"] = Serde<Ref<Component>>::Write(c.target, ctx);
        e["op"] = c.operation;
        switch (c.arg.kind) {
            case OpArg::Kind::Bool: e["arg"] = c.arg.b; break;
            case OpArg::Kind::Int: e["arg"] = c.arg.i; break;
            case OpArg::Kind::Float: e["arg"] = c.arg.f; break;
            case OpArg::Kind::String: e["arg"] = c.arg.s; break;
            default: break;
        }
        a.push_back(std::move(e));
    }
    return a;
}

// Copies the file's calls and leaves d.runtime alone, so listeners added in code do not follow the
// copy.
void Serde<SceneEvent>::Copy(const SceneEvent& s, SceneEvent& d, CopyContext& ctx) {
    d.calls.resize(s.calls.size());
    for (size_t i = 0; i < s.calls.size(); ++i) {
        d.calls[i].operation = s.calls[i].operation;
        d.calls[i].arg = s.calls[i].arg;
        Serde<Ref<Component>>::Copy(s.calls[i].target, d.calls[i].target, ctx);
    }
}

}  // namespace eng
