// The loader's template instances: a copy of a cached template with the file's changes on top.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Serde.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// A closed list: BuildInstance fails on any other key, so a misspelt one is reported instead of
// ignored.
const std::vector<std::string> kInstanceKeys = {"instance", "id",       "name",    "active",
                                                "layer",    "tag",      "position", "rotation",
                                                "scale",    "changes",  "components", "children"};
// Keys of a change that speak about the object itself. ApplyChange takes any other key as the type
// name of an existing component.
const std::vector<std::string> kChangeObjectKeys = {"name",  "active",     "layer",   "tag",
                                                    "position", "rotation", "scale", "components",
                                                    "children"};

// Counts levels with the root as 1, so a root with one child gives 2. The explicit stack keeps
// deep trees off the call stack.
int TreeDepth(const GameObject& root) {
    int deepest = 0;
    std::vector<std::pair<const Transform*, int>> stack{{&root.transform(), 1}};
    while (!stack.empty()) {
        auto [t, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        for (const Transform* c : t->Children()) stack.push_back({c, d + 1});
    }
    return deepest;
}

// "Type" or "Type[n]": the type's name and which of that type on the object.
bool ParseComponentKey(const std::string& key, std::string& type, size_t& index) {
    index = 0;
    type = key;
    size_t open = key.find('[');
    if (open == std::string::npos) return true;
    // Needs a closing bracket and at least one character inside: "Light[2]" passes, while
    // "Light[]" fails because open + 2 is 7 and the last index is 6.
    if (key.back() != ']' || open + 2 > key.size() - 1) return false;
    std::string digits = key.substr(open + 1, key.size() - open - 2);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The six digit limit keeps stoul within range, so a huge index is a parse failure and not an
    // exception.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), digit)) return false;
    index = static_cast<size_t>(std::stoul(digits));
    type = key.substr(0, open);
    return true;
}
}  // namespace

// The order of the steps matters. The copy gets its ids and own keys first, then added components,
// so a change can address those too. Added children come last, so change paths are looked up
// before the instance's own children exist.
GameObject* SceneLoader::BuildInstance(const Json& j, GameObject* parent, int depth) {
    const Json& pathJson = j["instance"];
    if (j.contains("name") && j["name"].is_string()) _curObject = j["name"].get<std::string>();
    else _curObject = pathJson.is_string() ? pathJson.get<std::string>() : "GameObject";
    _curComponent.clear();
    _curSetting.clear();
    for (auto& [key, v] : j.items())
        if (std::find(kInstanceKeys.begin(), kInstanceKeys.end(), key) == kInstanceKeys.end())
            Fail("unknown instance key '" + key + "'");
    if (!pathJson.is_string()) {
        _curSetting = "instance";
        Fail("expected a template path, got " + pathJson.dump());
    }
    std::string path = pathJson.get<std::string>();
    const auto& loading = _world._loadingTemplates;
    // This check and the next come before LoadTemplate, so a template that holds itself, or too
    // long a chain, is refused before another load begins.
    if (std::find(loading.begin(), loading.end(), path) != loading.end())
        Fail("template '" + path + "' holds an instance of itself");
    if (static_cast<int>(loading.size()) >= kMaxNesting)
        Fail("templates hold instances nested deeper than " + std::to_string(kMaxNesting) + " levels");
    GameObject* tmpl = nullptr;
    try {
        tmpl = _world.LoadTemplate(path);
    } catch (const SceneError& e) {
        Fail("template '" + path + "' failed to load: " + e.what());
    }
    // The template's root takes the instance's own level, hence the minus one: at depth 3 a
    // template of 2 levels reaches level 4.
    if (depth - 1 + TreeDepth(*tmpl) > kMaxNesting)
        Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels (with template '" + path + "')");

    std::vector<GameObject*> copies;
    GameObject* root = _world.CopyTree(*tmpl, copies);
    // From here Rollback frees the copies on failure, and Commit or LoadTemplate gives them their
    // scene.
    _created.insert(_created.end(), copies.begin(), copies.end());
    if (parent) {
        // Linked without a call to Invalidate, because ReadObjectKeys below makes it even when the
        // file gives no transform key.
        root->_transform->_parent = parent->_transform;
        parent->_transform->_children.push_back(root->_transform);
    }
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            _curSetting = "id";
            Fail("expected a string, got " + j["id"].dump());
        }
        // The template's ids, under the instance's, so this file can name what is inside.
        std::string id = j["id"].get<std::string>();
        for (GameObject* g : copies) {
            // With id "door", a template object "knob" becomes "door/knob", and the root is plain
            // "door". Copies that have no file id stay unregistered.
            if (g == root) g->_fileId = id;
            else if (!g->_fileId.empty()) g->_fileId = id + "/" + g->_fileId;
            else continue;
            RegisterId(g->_fileId, g);
        }
    }
    ReadObjectKeys(j, root);
    // Taken after the object keys, so messages use the final name. It is a copy because a change
    // to "." may rename the root while later changes still need the label.
    std::string label = root->Name();
    _curObject = label;
    if (j.contains("components")) ReadComponents(j["components"], root);
    if (j.contains("changes")) {
        const Json& changes = j["changes"];
        if (!changes.is_object()) {
            _curSetting = "changes";
            Fail("expected a JSON object of child paths, got " + changes.dump().substr(0, 60));
        }
        for (auto& [key, change] : changes.items()) ApplyChange(key, change, root, label, depth);
        _curObject = label;
        _curComponent.clear();
    }
    if (j.contains("children")) ReadChildren(j["children"], root, depth);
    return root;
}

void SceneLoader::ApplyChange(const std::string& key, const Json& change, GameObject* root, const std::string& label,
                              int rootDepth) {
    _curObject = label;
    _curComponent.clear();
    _curSetting.clear();
    GameObject* target = root;
    int depth = rootDepth;
    if (key != ".") {
        Transform* t = key.empty() ? nullptr : root->transform().Find(key);
        if (!t) Fail("change '" + key + "': the template has no child '" + key + "'");
        target = &t->gameObject();
        // One level per path part: "Body/Arm" has one slash, so it lies 2 below the root, and a
        // root at depth 1 gives 3.
        depth += static_cast<int>(std::count(key.begin(), key.end(), '/')) + 1;
        _curObject = label + "/" + key;
    }
    if (!change.is_object()) Fail("change '" + key + "' must be a JSON object");
    // Existing components are changed before the change's own "components" are added, so an index
    // never counts those.
    for (auto& [k, value] : change.items()) {
        if (std::find(kChangeObjectKeys.begin(), kChangeObjectKeys.end(), k) != kChangeObjectKeys.end()) continue;
        std::string typeName;
        size_t index = 0;
        const TypeInfo* type = ParseComponentKey(k, typeName, index) ? TypeRegistry::Find(typeName) : nullptr;
        if (!type || !type->isComponent) Fail("unknown object key or component type '" + k + "'");
        if (typeName == "Transform") Fail("set the transform with position, rotation and scale");
        Component* found = nullptr;
        size_t seen = 0;
        for (auto& c : target->_components)
            if (c->Type().IsA(*type) && seen++ == index) {
                found = c.get();
                break;
            }
        _curComponent = k;
        if (!found) Fail("the template's object '" + target->Name() + "' has no such component");
        if (!value.is_object())
            Fail("expected the component's settings as a JSON object, got " + value.dump().substr(0, 60));
        // Uses the component's actual type, not the one named in the key, so a key with a base
        // type can still set the derived type's settings.
        ReadComponentSettings(value, found, found->Type());
        _curComponent.clear();
    }
    ReadObjectKeys(change, target);
    if (change.contains("components")) ReadComponents(change["components"], target);
    if (change.contains("children")) ReadChildren(change["children"], target, depth);
}

}  // namespace eng
