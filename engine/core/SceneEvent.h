#pragma once
// Scene event lists: an ordered list of (target component, operation name, optional constant
// argument) set in scene files and invoked in order. Targets name operations their type registered.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serde.h"

namespace eng {

struct SceneCall {
    Ref<Component> target;
    std::string operation;
    OpArg arg;
};

class SceneEvent {
public:
    std::vector<SceneCall> calls;
    // Runtime listeners added in code run after the file's calls.
    Event<> runtime;

    void Invoke() const;
    bool Empty() const { return calls.empty() && runtime.Count() == 0; }
};

// Finds a registered operation on a type or its bases.
const OpInfo* FindOperation(const TypeInfo& type, std::string_view name);

template <>
struct Serde<SceneEvent> {
    static void Read(const Json& j, SceneEvent& m, LoadContext& ctx);
    static Json Write(const SceneEvent& m, SaveContext& ctx);
    static void Copy(const SceneEvent& s, SceneEvent& d, CopyContext& ctx);
};

}  // namespace eng
