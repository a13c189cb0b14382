#pragma once
// Scene and template files: JSON objects with components and their settings by name. A file
// loads whole or not at all; errors name the file, the object, the component and the setting.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Type.h"

namespace eng {

class World;
class Scene;
class GameObject;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SceneLoader : public LoadContext {
public:
    explicit SceneLoader(World& w) : _world(w) {}
    ~SceneLoader() override;
    void LoadInto(const std::string& path, Scene* scene);
    void LoadFromJson(const Json& j, const std::string& fileLabel, Scene* scene);
    GameObject* LoadTemplate(const std::string& path, Scene* store);

    void Defer(std::function<void()> fixup) override;
    GameObject* ResolveObject(const Json& j) override;
    std::shared_ptr<Object> LoadAsset(const std::string& path, const TypeInfo& type) override;

    // Reads settings into an object of a known type (components and assets alike).
    static void ReadSettings(const Json& j, Object* target, const TypeInfo& type, LoadContext& ctx,
                             const std::vector<std::string>& reserved);

private:
    GameObject* Build(const Json& j, GameObject* parent);
    void RunFixups();
    void Rollback();
    [[noreturn]] void Fail(const std::string& what) const;
    std::string Where() const;

    World& _world;
    std::string _file;
    std::map<std::string, GameObject*> _ids;
    std::vector<GameObject*> _created;
    struct Fixup {
        std::function<void()> fn;
        std::string object, component, setting;
    };
    std::vector<Fixup> _fixups;
    std::string _curObject, _curComponent, _curSetting;
};

// Writes live scenes back in the same format.
Json DumpScenes(World& w);
bool DumpScenesToFile(World& w, const std::string& path);

}  // namespace eng
