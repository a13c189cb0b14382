#pragma once
// Shared data assets: files under assets/ ({"type": Name, ...settings}) loaded once per path and
// shared by every component that names them.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Type.h"

namespace eng {

class Asset : public Object {
public:
    static constexpr std::string_view TypeName = "Asset";
    virtual const TypeInfo& Type() const = 0;
    const std::string& Path() const { return _path; }
    // Runs once the file's settings are read; throws SettingError to reject the file.
    virtual void AfterLoad() {}

private:
    friend class Assets;
    std::string _path;
};

#define ENG_ASSET(T, Base)                              \
public:                                                 \
    using Super = Base;                                 \
    static constexpr std::string_view TypeName = #T;    \
    const ::eng::TypeInfo& Type() const override { return ::eng::TypeOf<T>(); }

class Assets {
public:
    // Throws SceneError naming the file on a missing file, unknown type or bad setting.
    static std::shared_ptr<Object> Load(const std::string& path, const TypeInfo& expected);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path, TypeOf<T>()));
    }
    static std::string PathOf(const Object* asset);
    static void Clear();
};

}  // namespace eng
