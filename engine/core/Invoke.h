#pragma once
// Delayed calls of a component's registered operation by name, in game seconds.
#include <string_view>

namespace eng {

class Component;

class Invokes {
public:
    static void Add(Component* c, std::string_view op, float delay);
    static void Cancel(Component* c, std::string_view op);
    static void CancelAll(Component* c);
    static bool IsPending(const Component* c, std::string_view op);
    static void Tick();
    static void Clear();
};

}  // namespace eng
