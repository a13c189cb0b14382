#pragma once
// Base of everything a handle can point at. Handles are weak: a slot table maps an id to the
// live object, and destroying bumps the slot's generation so every old handle reads as missing.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }
    // False from the moment Destroy is called.
    bool Alive() const;
    int InstanceId() const { return static_cast<int>(_slot); }

protected:
    std::string _name;

private:
    friend class ObjectTable;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

class ObjectTable {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static void Register(Object* o);
    static void Retire(Object* o);   // handles read missing from now on
    static void Release(Object* o);  // memory is going away
    static bool IsRetired(const Object* o);
    // Moves on with every object retired or released: what was alive may not be any more.
    static uint64_t Retirements() { return s_retirements; }
    // True while the memory behind the handle is still the same object (retired or not).
    static bool Exists(uint32_t slot, uint32_t generation);

private:
    static inline uint64_t s_retirements = 0;
};

// Weak handle to an Object-derived type (or an interface implemented by one).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.Get()); }

    void Reset(T* p) {
        if (!p) {
            _slot = 0;
            _gen = 0;
            _ptr = nullptr;
            return;
        }
        const Object* o = AsObject(p);
        _slot = o->Slot();
        _gen = o->Generation();
        _ptr = p;
        if (!o->Alive()) _slot = 0;
    }

    T* Get() const {
        if (_slot == 0) return nullptr;
        return ObjectTable::Resolve(_slot, _gen) ? _ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // True when it once pointed at something (used by serializers to tell "none" from "gone").
    bool WasSet() const { return _ptr != nullptr; }

private:
    static const Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p);
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    uint32_t _slot = 0;
    uint32_t _gen = 0;
    T* _ptr = nullptr;
};

// True when the pointer is non-null and its object is not destroyed.
inline bool IsAlive(const Object* o) { return o && o->Alive(); }

}  // namespace eng
