/*
 * Converts settings to JSON and back and copies them between objects, with a Serde specialisation
 * chosen at compile time by the setting's type. Read takes the JSON and reports a mismatch through
 * ThrowSetting, Write gives the JSON for a live value, and Copy carries a value from one object to
 * another. Vectors hand each element to the element type's own Serde with the same context.
 * References and assets depend on that context: a reference is only noted while reading and is
 * looked up in a deferred call, so its slot has to stay in place until then.
 */
#pragma once
// How each setting type reads from, writes to and copies between scene files and objects.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Type.h"

namespace eng {

// Callers rely on this not returning: after a failed check they would go on to convert the JSON
// without testing it again.
[[noreturn]] void ThrowSetting(const std::string& expected, const Json& got);
// A float as the shortest decimal that reads back as the same float (files stay readable).
Json FloatJson(float f);
// Reads a finite number that fits a float.
float ReadFloat(const Json& j, const char* expected);

template <class M>
struct Serde<M, std::enable_if_t<std::is_same_v<M, bool>>> {
    static void Read(const Json& j, M& m, LoadContext&) {
        if (!j.is_boolean()) ThrowSetting("a bool", j);
        m = j.get<bool>();
    }
    static Json Write(const M& m, SaveContext&) { return m; }
    static void Copy(const M& s, M& d, CopyContext&) { d = s; }
};

// Bool is integral too, so it is excluded here; otherwise both specialisations would match it and
// the choice would be ambiguous.
template <class M>
struct Serde<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(const Json& j, M& m, LoadContext&) {
        // A number written with a fraction is refused, even 1.0. Signed and unsigned values are
        // then tested in their own 64-bit type: 300 for a uint8_t fails on the unsigned path, -1
        // for a uint32_t on the signed one.
        if (!j.is_number_integer()) ThrowSetting("an integer", j);
        // A value the member can't hold would wrap into another one.
        if (j.is_number_unsigned() ? !std::in_range<M>(j.get<uint64_t>()) : !std::in_range<M>(j.get<int64_t>()))
            ThrowSetting("an integer in range", j);
        m = j.get<M>();
    }
    static Json Write(const M& m, SaveContext&) { return m; }
    static void Copy(const M& s, M& d, CopyContext&) { d = s; }
};

template <class M>
struct Serde<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(const Json& j, M& m, LoadContext&) {
        if constexpr (std::is_same_v<M, float>) {
            m = ReadFloat(j, "a number");
        } else {
            // Whole JSON numbers pass as well, so 3 reads as 3.0.
            if (!j.is_number()) ThrowSetting("a number", j);
            m = j.get<M>();
        }
    }
    static Json Write(const M& m, SaveContext&) {
        // Widened to a double, 0.1f would be written as 0.10000000149011612, so floats go through
        // FloatJson instead.
        if constexpr (std::is_same_v<M, float>) return FloatJson(m);
        else return m;

    }
    static void Copy(const M& s, M& d, CopyContext&) { d = s; }
};

// Enumerations read their integer value or, where EnumNames is given, a name.
template <class E>
struct EnumNames {
    // Without a table an enumeration reads and writes as an integer. A specialisation must list
    // its names by value from 0 without gaps, because the index serves as the value.
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

template <class M>
struct Serde<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void Read(const Json& j, M& m, LoadContext&) {
        if (j.is_number_integer()) {
            m = static_cast<M>(j.get<int>());
            return;
        }
        if (j.is_string() && EnumNames<M>::names) {
            // The position of the name is the value: with names A, B and C, "B" gives 1. The match
            // is exact, including case.
            for (int i = 0; i < EnumNames<M>::count; ++i)
                if (j.get<std::string>() == EnumNames<M>::names[i]) {
                    m = static_cast<M>(i);
                    return;
                }
        }
        ThrowSetting("an enumeration value", j);
    }
    static Json Write(const M& m, SaveContext&) {
        int v = static_cast<int>(m);
        // A value outside the table is written as its integer, which Read also takes: with three
        // names, 1 becomes names[1] and 7 stays 7.
        if (EnumNames<M>::names && v >= 0 && v < EnumNames<M>::count) return EnumNames<M>::names[v];
        return v;
    }
    static void Copy(const M& s, M& d, CopyContext&) { d = s; }
};

template <>
struct Serde<std::string> {
    static void Read(const Json& j, std::string& m, LoadContext&);
    static Json Write(const std::string& m, SaveContext&) { return m; }
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

template <>
struct Serde<Vector2> {
    static void Read(const Json& j, Vector2& m, LoadContext&);
    static Json Write(const Vector2& m, SaveContext&) { return Json::array({FloatJson(m.x), FloatJson(m.y)}); }
    static void Copy(const Vector2& s, Vector2& d, CopyContext&) { d = s; }
};
template <>
struct Serde<Vector3> {
    static void Read(const Json& j, Vector3& m, LoadContext&);
    static Json Write(const Vector3& m, SaveContext&) {
        return Json::array({FloatJson(m.x), FloatJson(m.y), FloatJson(m.z)});
    }
    static void Copy(const Vector3& s, Vector3& d, CopyContext&) { d = s; }
};
template <>
struct Serde<Vector4> {
    static void Read(const Json& j, Vector4& m, LoadContext&);
    static Json Write(const Vector4& m, SaveContext&) {
        return Json::array({FloatJson(m.x), FloatJson(m.y), FloatJson(m.z), FloatJson(m.w)});
    }
    static void Copy(const Vector4& s, Vector4& d, CopyContext&) { d = s; }
};
// Rotations: three Euler degrees, or a quaternion as four numbers (x, y, z, w).
template <>
struct Serde<Quaternion> {
    static void Read(const Json& j, Quaternion& m, LoadContext&);
    // Written in the four-number form, so saving a rotation does not pass through Euler degrees.
    static Json Write(const Quaternion& m, SaveContext&) {
        return Json::array({FloatJson(m.x), FloatJson(m.y), FloatJson(m.z), FloatJson(m.w)});
    }
    static void Copy(const Quaternion& s, Quaternion& d, CopyContext&) { d = s; }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb[aa]".
template <>
struct Serde<Color> {
    static void Read(const Json& j, Color& m, LoadContext&);
    static Json Write(const Color& m, SaveContext&) {
        return Json::array({FloatJson(m.r), FloatJson(m.g), FloatJson(m.b), FloatJson(m.a)});
    }
    static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

template <class M>
struct Serde<std::vector<M>> {
    static void Read(const Json& j, std::vector<M>& m, LoadContext& ctx) {
        if (!j.is_array()) ThrowSetting("an array", j);
        m.clear();
        // Sized in full before any element is read: a Ref element leaves its own address with a
        // deferred call, and growing the vector step by step would move it. For the same reason
        // the vector must not be resized until those calls have run.
        m.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Serde<M>::Read(j[i], m[i], ctx);
    }
    static Json Write(const std::vector<M>& m, SaveContext& ctx) {
        Json a = Json::array();
        for (const M& e : m) a.push_back(Serde<M>::Write(e, ctx));
        return a;
    }
    // Copies element by element rather than by assignment, so that references inside the vector
    // are remapped through the context.
    static void Copy(const std::vector<M>& s, std::vector<M>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Serde<M>::Copy(s[i], d[i], ctx);
    }
};

// The object a reference names; components by type name on that object.
Object* PickFromObject(GameObject* o, const Json& j, bool wantObject, bool wantTransform,
                       const std::function<Object*(Component*)>& cast);

// T may be a game object, a component or a class not derived from Object, such as an interface
// that components implement. The last kind can only reach Object through dynamic_cast, hence the
// compile-time branches below.
template <class T>
struct Serde<Ref<T>> {
    static void Read(const Json& j, Ref<T>& m, LoadContext& ctx) {
        // Empty from the start, so a JSON null needs no more work and a pending reference reads as
        // empty until its deferred call runs.
        m.Reset(nullptr);
        if (j.is_null()) return;
        if (!j.is_object() || (!j.contains("ref") && !j.contains("template")))
            ThrowSetting("a reference ({\"ref\": id} or {\"template\": path})", j);
        // The deferred call keeps this address and a reference to ctx, so both must outlive it.
        // The JSON is copied, so the source document need not.
        Ref<T>* slot = &m;
        Json copy = j;
        ctx.Defer([slot, copy, &ctx] {
            GameObject* o = ctx.ResolveObject(copy);
            Object* picked = PickFromObject(o, copy, std::is_same_v<T, GameObject>, std::is_same_v<T, Transform>,
                                            [](Component* c) -> Object* {
                                                // PickFromObject is not a template, so this callback
                                                // does the test for T on its behalf: it gives null
                                                // for a component that is not a T.
                                                T* t = dynamic_cast<T*>(c);
                                                return t ? dynamic_cast<Object*>(t) : nullptr;
                                            });
            T* t = nullptr;
            if constexpr (std::is_base_of_v<Object, T>) t = dynamic_cast<T*>(picked);
            else t = dynamic_cast<T*>(picked);
            // A reference that was written down but leads to nothing of type T is an error; only a
            // JSON null leaves the slot empty.
            if (!t) ThrowSetting(std::string("a reference to ") + std::string(TypeNameOf()), copy);
            slot->Reset(t);
        });
    }
    static Json Write(const Ref<T>& m, SaveContext& ctx) {
        T* t = m.Get();
        if (!t) return nullptr;
        Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) o = t;
        else o = dynamic_cast<Object*>(t);
        if (auto* go = dynamic_cast<GameObject*>(o)) return ctx.ObjectRef(go);
        auto* c = dynamic_cast<Component*>(o);
        if (!c) return nullptr;
        Json r = ctx.ObjectRef(&c->gameObject());
        // Read tells PickFromObject about Transform by a flag, so no component name is needed for
        // it. Other components are named by their own runtime type, which may be more derived than
        // T.
        if (!std::is_same_v<T, Transform>) r["component"] = c->Type().name;
        return r;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        T* t = s.Get();
        if (!t) {
            d.Reset(nullptr);
            return;
        }
        Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) o = t;
        else o = dynamic_cast<Object*>(t);
        Object* r = ctx.Remap(o);
        // Remap deals in plain Objects, so the type is tested again; a null or unfitting result
        // leaves the copy empty.
        d.Reset(dynamic_cast<T*>(r));
    }
    // Used for the error text alone. Types without a TypeName get a general phrase.
    static std::string_view TypeNameOf() {
        if constexpr (requires { T::TypeName; }) return T::TypeName;
        else return "a matching component";
    }
};

// Shared assets (value assets and other data files) by path.
class Asset;
template <class T>
struct Serde<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Read(const Json& j, std::shared_ptr<T>& m, LoadContext& ctx) {
        m.reset();
        if (j.is_null()) return;
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
            ThrowSetting("an asset ({\"asset\": path})", j);
        // Loaded at once, unlike a reference, so an asset that cannot be had fails while its
        // setting is being read.
        auto o = ctx.LoadAsset(j["asset"].get<std::string>(), TypeOf<T>());
        m = std::dynamic_pointer_cast<T>(o);
        // Catches both a null result and an asset of another type.
        if (!m) ThrowSetting(std::string("an asset of type ") + std::string(T::TypeName), j);
    }
    static Json Write(const std::shared_ptr<T>& m, SaveContext& ctx) {
        if (!m) return nullptr;
        return Json{{"asset", ctx.AssetPath(m.get())}};
    }
    // Both objects end up sharing one asset; its contents are not duplicated.
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CopyContext&) { d = s; }
};

}  // namespace eng
