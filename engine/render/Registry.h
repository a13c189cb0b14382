#pragma once
// Live instances of a component type, kept by their enabling and disabling steps so the renderer
// walks short lists instead of the whole world each frame.
#include <algorithm>
#include <vector>

namespace eng::render {

template <class T>
class Registry {
public:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* t) {
        auto& l = List();
        if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
    }
    static void Remove(T* t) {
        auto& l = List();
        auto it = std::find(l.begin(), l.end(), t);
        if (it != l.end()) l.erase(it);  // keeps enabling order, which draw order follows
    }
};

}  // namespace eng::render
