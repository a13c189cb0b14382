#pragma once
// Scene and template files: JSON objects with components and their settings by name. A file
// loads whole or not at all; errors name the file, the object, the component and the setting.
//
// An object entry may instead be an instance of a template, with what differs from it:
//   {"instance": "templates/Player.json", "id": "player", "name": "Player", "position": [0, 1, 0],
//    "changes": {"Body": {"layer": 8, "CharacterPuppet": {"jumpPower": 9}},
//                ".": {"Health": {"HP": 50}}},
//    "components": [...], "children": [...]}
// The template is copied as Instantiate copies it. "name", "active", "layer", "tag", "position",
// "rotation" and "scale" replace the template root's; "components" and "children" are added to it.
// "changes" keys are child paths from the instance root ("." is the root itself); each holds
// object keys (as above, "components" and "children" add) and component types ("Type[1]" for
// the second of a type) holding settings, each replacing the template's value whole.
// With an "id", the template's own ids read "<id>/<template id>" in this file (its root is <id>).
// Templates may hold instances of other templates, never of themselves.
//
// Limits: objects nest at most kMaxNesting deep, counting the objects of instanced templates, and
// templates hold instances at most kMaxNesting deep; no JSON value nests deeper than kMaxJsonDepth.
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
    static constexpr int kMaxNesting = 256;
    static constexpr int kMaxJsonDepth = 1024;

    explicit SceneLoader(World& w) : _world(w) {}
    ~SceneLoader() override;
    void LoadInto(const std::string& path, Scene* scene);
    void LoadFromJson(const Json& j, const std::string& fileLabel, Scene* scene);
    GameObject* LoadTemplate(const std::string& path, Scene* store);

    // Two halves of a load: Prepare reads and builds every object (detached, nothing created; throws
    // and frees them on a bad file); Commit places them in the scene and runs their creation steps.
    void Prepare(const std::string& path);
    void PrepareJson(const Json& j, const std::string& fileLabel);
    void Commit(Scene* scene);
    // Frees what Prepare built when it will not be committed.
    void Discard();

    void Defer(std::function<void()> fixup) override;
    GameObject* ResolveObject(const Json& j) override;
    std::shared_ptr<Object> LoadAsset(const std::string& path, const TypeInfo& type) override;

    // Reads settings into an object of a known type (components and assets alike).
    static void ReadSettings(const Json& j, Object* target, const TypeInfo& type, LoadContext& ctx,
                             const std::vector<std::string>& reserved);

private:
    GameObject* Build(const Json& j, GameObject* parent, int depth);
    GameObject* BuildInstance(const Json& j, GameObject* parent, int depth);
    GameObject* NewObject(const std::string& name, GameObject* parent);
    void ReadObjectKeys(const Json& j, GameObject* o);
    void ReadComponents(const Json& list, GameObject* o);
    void ReadComponentSettings(const Json& cj, Component* c, const TypeInfo& type);
    void ReadChildren(const Json& list, GameObject* o, int depth);
    void ApplyChange(const std::string& key, const Json& change, GameObject* root, const std::string& label,
                     int rootDepth);
    void RegisterId(const std::string& id, GameObject* o);
    void RunFixups();
    void Rollback();
    void CheckJsonDepth(const Json& j) const;
    [[noreturn]] void Fail(const std::string& what) const;
    std::string Where() const;

    World& _world;
    std::string _file;
    std::map<std::string, GameObject*> _ids;
    std::vector<GameObject*> _created;
    std::vector<GameObject*> _roots;
    struct Fixup {
        std::function<void()> fn;
        std::string object, component, setting;
    };
    std::vector<Fixup> _fixups;
    std::string _curObject, _curComponent, _curSetting;
};

// Writes live scenes back in the same format, every object expanded.
Json DumpScenes(World& w);
bool DumpScenesToFile(World& w, const std::string& path);

}  // namespace eng
