#pragma once
// Type information for components and assets: a name, a base, a factory, the settings a file may
// set (declared once: name, default, help) and the operations a file or a delayed call may name.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace eng { class Component; }

namespace eng {

class Component;
class GameObject;
class TypeInfo;

// Raised while reading a setting; the loader adds the file, object and component.
struct SettingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reference resolution while loading, done after every object of the file exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Queued and run once the whole file is built; may throw SettingError.
    virtual void Defer(std::function<void()> fixup) = 0;
    // Resolves {"ref": id} / {"template": path} to an object (throws SettingError when dangling).
    virtual GameObject* ResolveObject(const Json& j) = 0;
    virtual std::shared_ptr<Object> LoadAsset(const std::string& path, const TypeInfo& type) = 0;
};

class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual Json ObjectRef(const GameObject* o) = 0;  // {"ref": id} or {"template": path}
    virtual std::string AssetPath(const Object* asset) = 0;
};

class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of an object inside the copied tree, or the object itself when outside it.
    virtual Object* Remap(Object* o) = 0;
};

template <class M, class = void>
struct Serde;  // Read(const Json&, M&, LoadContext&), Write(const M&, SaveContext&), Copy(src, dst, CopyContext&)

struct FieldInfo {
    std::string name;
    std::string help;
    std::function<void(const Json&, Object*, LoadContext&)> read;
    std::function<Json(const Object*, SaveContext&)> write;
    std::function<void(const Object*, Object*, CopyContext&)> copy;
};

// The constant argument of a file-named operation call.
struct OpArg {
    enum class Kind { None, Int, Float, Bool, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<Object> object;
};

struct OpInfo {
    std::string name;
    OpArg::Kind arg = OpArg::Kind::None;
    std::function<void(Object*, const OpArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    uint8_t wants = 0;  // per-step and contact-handler bits for components
    // The engine's own parts (cameras, renderers, bodies...): registered before game components are
    // created when a scene or template comes to life. A component type sets `RegistersEarly = true`.
    bool registersEarly = false;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;  // own fields only; bases hold theirs
    std::vector<OpInfo> ops;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& fi : fields) f(fi);
    }
};

// Every type known by name, for scene files.
class TypeRegistry {
public:
    static void Add(const TypeInfo& t);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& t) : _t(t) {}

    template <class M>
    Schema& Field(std::string name, M T::*member, std::string help = "") {
        FieldInfo f;
        f.name = name;
        f.help = std::move(help);
        f.read = [member](const Json& j, Object* o, LoadContext& ctx) {
            Serde<M>::Read(j, static_cast<T*>(o)->*member, ctx);
        };
        f.write = [member](const Object* o, SaveContext& ctx) {
            return Serde<M>::Write(static_cast<const T*>(o)->*member, ctx);
        };
        f.copy = [member](const Object* s, Object* d, CopyContext& ctx) {
            Serde<M>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
        };
        _t.fields.push_back(std::move(f));
        return *this;
    }

    Schema& Op(std::string name, void (T::*fn)()) {
        _t.ops.push_back({std::move(name), OpArg::Kind::None,
                          [fn](Object* o, const OpArg&) { (static_cast<T*>(o)->*fn)(); }});
        return *this;
    }
    Schema& Op(std::string name, void (T::*fn)(int)) {
        _t.ops.push_back({std::move(name), OpArg::Kind::Int,
                          [fn](Object* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(a.i); }});
        return *this;
    }
    Schema& Op(std::string name, void (T::*fn)(float)) {
        _t.ops.push_back({std::move(name), OpArg::Kind::Float,
                          [fn](Object* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(a.f); }});
        return *this;
    }
    Schema& Op(std::string name, void (T::*fn)(bool)) {
        _t.ops.push_back({std::move(name), OpArg::Kind::Bool,
                          [fn](Object* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(a.b); }});
        return *this;
    }
    Schema& Op(std::string name, void (T::*fn)(const std::string&)) {
        _t.ops.push_back({std::move(name), OpArg::Kind::String,
                          [fn](Object* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(a.s); }});
        return *this;
    }

private:
    TypeInfo& _t;
};

// Lets the type builder see every lifecycle override, whatever its access.
template <class T>
struct StepDetect;

template <class T>
const TypeInfo& TypeOf();

namespace detail {
template <class T>
concept HasOwnDescribe = requires { &T::Describe; } && std::is_same_v<decltype(&T::Describe), void (*)(Schema<T>&)>;
template <class T>
concept HasSuper = requires { typename T::Super; } && !std::is_same_v<typename T::Super, T>;
const TypeInfo& ComponentRootType();
const TypeInfo& ObjectRootType();
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = std::string(T::TypeName);
        t->isComponent = std::is_base_of_v<Component, T>;
        if constexpr (detail::HasSuper<T>) {
            if constexpr (std::is_same_v<typename T::Super, Component>) t->base = &detail::ComponentRootType();
            else t->base = &TypeOf<typename T::Super>();
        } else if constexpr (std::is_base_of_v<Component, T>) {
            t->base = &detail::ComponentRootType();
        } else {
            t->base = &detail::ObjectRootType();
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t->create = [] { return std::unique_ptr<Object>(new T()); };
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            t->wants = StepDetect<T>::Wants();
        }
        if constexpr (requires { T::RegistersEarly; }) t->registersEarly = T::RegistersEarly;
        if constexpr (detail::HasOwnDescribe<T>) {
            Schema<T> s(*t);
            T::Describe(s);
        }
        TypeRegistry::Add(*t);
        return t;
    }();
    return *info;
}

}  // namespace eng
