#pragma once
// Multicast notification. Starts empty and is raised without checks. A raise walks a snapshot:
// changes during a raise count from the next one. Duplicates are allowed and each removal takes
// off one copy. A handler bound to a component (or any Object) is skipped and dropped once that
// owner is destroyed. Raising allocates nothing; neither do adding and removing, once the list
// has grown, unless they happen during a raise (which then keeps walking its own copy).
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Member handler on an owner; removable with the same pair.
    template <class T, class R>
    void Add(T* owner, R (T::*method)(Args...)) {
        Entry e;
        e.owner = ToObject(owner);
        e.hasOwner = e.owner.WasSet();
        e.target = owner;
        e.SetKey(method);
        // Called through the key's bytes: a std::function holding both pointers would allocate.
        e.member = [](const Entry& self, Args... a) {
            R (T::*m)(Args...);
            std::memcpy(&m, self.key.data(), sizeof m);
            (static_cast<T*>(const_cast<void*>(self.target))->*m)(a...);
        };
        Append(std::move(e));
    }
    template <class T, class R>
    void Remove(T* owner, R (T::*method)(Args...)) {
        Entry probe;
        probe.target = owner;
        probe.SetKey(method);
        RemoveFirst([&](const Entry& e) { return e.target == probe.target && e.SameKey(probe); });
    }

    // Free handler identified by a key pointer (often the listener itself); an optional owner ties
    // its life to an Object.
    void Add(const void* key, Fn fn, const Object* owner = nullptr) {
        Entry e;
        e.target = key;
        e.fn = std::move(fn);
        if (owner) {
            e.owner = const_cast<Object*>(owner);
            e.hasOwner = true;
        }
        Append(std::move(e));
    }
    void Remove(const void* key) {
        RemoveFirst([&](const Entry& e) { return e.target == key && e.keyLen == 0; });
    }
    // Anonymous handler; cannot be removed one by one.
    void operator+=(Fn fn) { Add(nullptr, std::move(fn)); }

    void Raise(Args... args) const {
        auto snapshot = _entries;  // shared, no copy of the list
        if (!snapshot) return;
        bool dead = false;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && !e.owner) {
                dead = true;
                continue;
            }
            if (e.member) e.member(e, args...);
            else e.fn(args...);
        }
        if (dead) const_cast<Event*>(this)->DropDead();
    }
    void operator()(Args... args) const { Raise(args...); }

    void Clear() {
        if (_entries && _entries.use_count() == 1) _entries->clear();  // keeps the capacity
        else _entries.reset();
    }
    size_t Count() const { return _entries ? _entries->size() : 0; }
    // Room for n handlers, so the first adds in play allocate nothing.
    void Reserve(size_t n) { Writable().reserve(n); }

private:
    struct Entry {
        const void* target = nullptr;
        std::array<unsigned char, 32> key{};
        size_t keyLen = 0;
        Ref<Object> owner;
        bool hasOwner = false;
        Fn fn;
        void (*member)(const Entry&, Args...) = nullptr;
        template <class M>
        void SetKey(M m) {
            static_assert(sizeof(M) <= sizeof(key));
            std::memcpy(key.data(), &m, sizeof(M));
            keyLen = sizeof(M);
        }
        bool SameKey(const Entry& o) const {
            return keyLen == o.keyLen && std::memcmp(key.data(), o.key.data(), keyLen) == 0;
        }
    };
    using List = std::vector<Entry>;

    template <class T>
    static Ref<Object> ToObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return Ref<Object>(static_cast<Object*>(p));
        } else if constexpr (std::is_polymorphic_v<T>) {
            return Ref<Object>(dynamic_cast<Object*>(p));
        } else {
            return Ref<Object>();
        }
    }
    // The list to change: this one when no raise is walking it, else a copy for the next raise.
    List& Writable() {
        if (!_entries) _entries = std::make_shared<List>();
        else if (_entries.use_count() > 1) _entries = std::make_shared<List>(*_entries);
        return *_entries;
    }
    void Append(Entry e) { Writable().push_back(std::move(e)); }
    template <class Pred>
    void RemoveFirst(Pred pred) {
        if (!_entries) return;
        // Last added first, so a handler added twice and removed once leaves the first in place.
        for (size_t i = _entries->size(); i-- > 0;) {
            if (pred((*_entries)[i])) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void DropDead() {
        if (!_entries) return;
        List& list = Writable();
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.hasOwner && !e.owner; }),
                   list.end());
    }

    std::shared_ptr<List> _entries;
};

}  // namespace eng
