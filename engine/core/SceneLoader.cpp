/*
 * Turns JSON scene, template and asset files into objects and writes live scenes back to JSON. A
 * scene or template load first builds the objects and reads their settings, collecting fixups for
 * what must wait, and runs those once the file's ids are known. Until then the new objects are
 * tracked in _created, so a failure can free them before the target scene lists them. Readers
 * throw errors without a position, and the loader adds file, object, component and setting from
 * its current state. Assets use a smaller context that runs fixups at once and refuses scene
 * objects.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Serde.h"
#include "engine/core/World.h"

namespace eng {

namespace {
const std::vector<std::string> kObjectKeys = {"id", "name", "active", "static", "layer", "tag", "position",
                                              "rotation", "scale", "components", "children"};
// Skipped by the settings loop: "type" has already chosen the class, and "enabled" is read
// separately before the loop.
const std::vector<std::string> kComponentReserved = {"type", "enabled", "id"};

bool Listed(const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Own settings first, then the bases'.
const FieldInfo* FindSetting(const TypeInfo& type, const std::string& name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (const FieldInfo* f = t->FindField(name)) return f;
    return nullptr;
}

std::string Short(const Json& j) {
    std::string s = j.dump();
    // Cuts to 57 characters plus three dots, so the result never exceeds 60.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// The JSON library's messages start with an internal code the reader has no use for.
std::string Bare(const std::exception& e) {
    // For example "[json.exception.type_error.302] type must be string" becomes "type must be
    // string". Text without such a prefix is returned unchanged.
    std::string s = e.what();
    if (s.size() > 1 && s[0] == '[') {
        size_t close = s.find("] ");
        if (close != std::string::npos) s = s.substr(close + 2);
    }
    return s;
}

// Refused before anything walks the value recursively (copies, messages, the loader itself).
void CheckDepth(const Json& root, const std::string& file) {
    // The name points into the JSON value being checked and is that of the nearest enclosing
    // object that has one; it is needed for the message alone.
    struct Item {
        const Json* j;
        int depth;
        const std::string* name;
    };
    // An explicit stack, so the check cannot itself exhaust the call stack on the deep input it is
    // there to refuse. The root counts as level 1.
    std::vector<Item> stack{{&root, 1, nullptr}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        if (it.depth > SceneLoader::kMaxJsonDepth) {
            std::string where = it.name ? ": object '" + *it.name + "'" : std::string();
            throw SceneError(file + where + ": nested deeper than " + std::to_string(SceneLoader::kMaxJsonDepth) +
                             " levels");
        }
        const std::string* name = it.name;
        if (it.j->is_object()) {
            auto n = it.j->find("name");
            if (n != it.j->end() && n->is_string()) name = n->get_ptr<const std::string*>();
        }
        // Arrays and objects alone count as levels, so plain values inside the deepest permitted
        // array still pass.
        for (const Json& v : *it.j)
            if (v.is_structured()) stack.push_back({&v, it.depth + 1, name});
    }
}

// Read, syntax and depth problems all leave as a SceneError that starts with the path, so callers
// handle one kind of error.
Json ParseFile(const std::string& path) {
    std::string text;
    if (!Paths::ReadFile(path, text)) throw SceneError(path + ": file not found or unreadable");
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        throw SceneError(path + ": not valid JSON: " + e.what());
    }
    CheckDepth(j, path);
    return j;
}

}  // namespace

[[noreturn]] void ThrowSetting(const std::string& expected, const Json& got) {
    throw SettingError("expected " + expected + ", got " + Short(got));
}

// Gives the double whose decimal text is the shortest that names this float, so 0.1f is written as
// 0.1 and not as 0.10000000149011612. Infinities and NaN skip the text step.
Json FloatJson(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    // Read through a double the shortest text can round differently; then keep the exact value.
    if (static_cast<float>(d) != f) d = f;
    return d;
}

float ReadFloat(const Json& j, const char* expected) {
    if (!j.is_number()) ThrowSetting(expected, j);
    // Read as a double so the range can be tested first: 1e39 is refused here, whereas casting it
    // straight to float would be undefined.
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ThrowSetting(std::string(expected) + " in range for a float", j);
    return static_cast<float>(d);
}

void Serde<std::string>::Read(const Json& j, std::string& m, LoadContext&) {
    if (!j.is_string()) ThrowSetting("a string", j);
    m = j.get<std::string>();
}

// Requires exactly n numbers and quotes the whole array in the error. Elements before a bad one
// have already been written to out when it throws.
static void ReadFloats(const Json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) ThrowSetting(what, j);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) ThrowSetting(what, j);
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            ThrowSetting(std::string(what) + " in range for a float", j);
        out[i] = static_cast<float>(d);
    }
}

// This reader and the next two pass the address of x as an array, so the members must be floats
// lying one after another in the order of the file's numbers.
void Serde<Vector2>::Read(const Json& j, Vector2& m, LoadContext&) { ReadFloats(j, &m.x, 2, "[x, y]"); }
void Serde<Vector3>::Read(const Json& j, Vector3& m, LoadContext&) { ReadFloats(j, &m.x, 3, "[x, y, z]"); }
void Serde<Vector4>::Read(const Json& j, Vector4& m, LoadContext&) { ReadFloats(j, &m.x, 4, "[x, y, z, w]"); }
void Serde<Quaternion>::Read(const Json& j, Quaternion& m, LoadContext&) {
    // The length decides the meaning: three numbers are Euler angles in degrees, four are a
    // quaternion. Any other length falls through to ReadFloats, which refuses it.
    if (j.is_array() && j.size() == 3) {
        float e[3];
        ReadFloats(j, e, 3, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        m = Euler(e[0], e[1], e[2]);
        return;
    }
    float q[4];
    ReadFloats(j, q, 4, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    m = Quat(q[0], q[1], q[2], q[3]);
    float len2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    // Compares the squared length: [0, 0, 0, 2] gives 4 and is normalized, while [0, 0, 0, 1]
    // gives 1 and is kept bit for bit.
    if (std::fabs(len2 - 1.0f) > 1e-5f) m = NormalizedQ(m);  // keep exact values that are already unit
}
void Serde<Color>::Read(const Json& j, Color& m, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Turns two hex digits into 0..1: "#ff8000" gives 1, 128/255 or about 0.502, and 0,
            // with alpha 1 because the text has no fourth pair.
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            // When stoi throws, control falls past the empty catch to ThrowSetting below, so the
            // user sees the usual colour message.
            try {
                m = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {
            }
        }
        ThrowSetting("a colour [r, g, b(, a)] or \"#rrggbb(aa)\"", j);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ThrowSetting("a colour [r, g, b(, a)]", j);
    // Starts at 1 so that a colour of three numbers keeps full alpha; ReadFloats overwrites as
    // many entries as the file gives. Values above 1 are not clamped.
    float c[4] = {1, 1, 1, 1};
    ReadFloats(j.size() == 3 ? Json::array({j[0], j[1], j[2]}) : j, c, j.size(), "a colour [r, g, b(, a)]");
    m = {c[0], c[1], c[2], c[3]};
}

// Chooses what a reference to an object yields. An explicit "component" comes first, then the
// object or its transform if the setting wants one of those, and otherwise the first component
// that cast accepts. A null object stays null without an error.
Object* PickFromObject(GameObject* o, const Json& j, bool wantObject, bool wantTransform,
                       const std::function<Object*(Component*)>& cast) {
    if (!o) return nullptr;
    if (j.contains("component")) {
        if (!j["component"].is_string()) ThrowSetting("a component type name", j["component"]);
        std::string name = j["component"].get<std::string>();
        const TypeInfo* t = TypeRegistry::Find(name);
        if (!t) throw SettingError("unknown component type '" + name + "' in reference");
        // The first component of the named type or a type derived from it decides. If cast refuses
        // that one, later matches are not tried.
        for (auto& c : o->Components())
            if (c->Type().IsA(*t)) {
                Object* r = cast(c.get());
                if (!r) throw SettingError("component '" + name + "' does not fit this setting");
                return r;
            }
        throw SettingError("object '" + o->Name() + "' has no component '" + name + "'");
    }
    if (wantObject) return o;
    if (wantTransform) return &o->transform();
    for (auto& c : o->Components())
        if (Object* r = cast(c.get())) return r;
    throw SettingError("object '" + o->Name() + "' has no component that fits this setting");
}


// Commit, Rollback and a finished LoadTemplate leave _created empty, so this frees objects only
// when a load was left half way.
SceneLoader::~SceneLoader() {
    if (!_created.empty()) Rollback();  // prepared and never committed
}

// Builds for example "level.json: object 'Lamp' component 'Light' setting 'range'". Empty parts
// are left out, so the readers must clear the fields they have finished with or later messages
// point at the wrong place.
std::string SceneLoader::Where() const {
    std::string w = _file;
    if (!_curObject.empty()) w += ": object '" + _curObject + "'";
    if (!_curComponent.empty()) w += " component '" + _curComponent + "'";
    if (!_curSetting.empty()) w += " setting '" + _curSetting + "'";
    return w;
}

void SceneLoader::Fail(const std::string& what) const { throw SceneError(Where() + ": " + what); }

// Stores the current position with the fixup, since the loader will have moved on to other objects
// by the time it runs.
void SceneLoader::Defer(std::function<void()> fixup) {
    _fixups.push_back({std::move(fixup), _curObject, _curComponent, _curSetting});
}

GameObject* SceneLoader::ResolveObject(const Json& j) {
    if (!j.is_object()) ThrowSetting("a reference ({\"ref\": id} or {\"template\": path})", j);
    if (j.contains("ref")) {
        if (!j["ref"].is_string()) ThrowSetting("an object id string", j["ref"]);
        std::string id = j["ref"].get<std::string>();
        // An id may be defined later in the file than its use, so this lookup is meant for a
        // fixup, after building has registered the ids. Called earlier, it would report a forward
        // reference as dangling.
        auto it = _ids.find(id);
        if (it == _ids.end()) throw SettingError("dangling reference: no object with id '" + id + "' in this file");
        return it->second;
    }
    if (!j.contains("template") || !j["template"].is_string())
        ThrowSetting("a template path", j.contains("template") ? j["template"] : j);
    std::string path = j["template"].get<std::string>();
    GameObject* root = nullptr;
    try {
        // Loading goes through the world. A failure is rethrown as a SettingError, so the message
        // also gains the position of the setting that asked for the template.
        root = _world.LoadTemplate(path);
    } catch (const SceneError& e) {
        throw SettingError(std::string("template failed to load: ") + e.what());
    }
    if (j.contains("path")) {
        if (!j["path"].is_string()) ThrowSetting("a child path string", j["path"]);
        std::string child = j["path"].get<std::string>();
        Transform* t = root->transform().Find(child);
        if (!t) throw SettingError("template '" + path + "' has no child '" + child + "'");
        return &t->gameObject();
    }
    return root;
}

// Converts the error type for the same reason as ResolveObject: the settings readers and RunFixups
// catch SettingError and add this file's position.
std::shared_ptr<Object> SceneLoader::LoadAsset(const std::string& path, const TypeInfo& type) {
    try {
        return Assets::Load(path, type);
    } catch (const SceneError& e) {
        throw SettingError(std::string("asset failed to load: ") + e.what());
    }
}

// Works without a loader's position, for assets: errors name the setting and the caller adds the
// path. Keys in reserved are passed over, and other unknown keys fail.
void SceneLoader::ReadSettings(const Json& j, Object* target, const TypeInfo& type, LoadContext& ctx,
                               const std::vector<std::string>& reserved) {
    for (auto& [key, value] : j.items()) {
        if (Listed(reserved, key)) continue;
        const FieldInfo* field = FindSetting(type, key);
        if (!field) throw SettingError("unknown setting '" + key + "'");
        try {
            field->read(value, target, ctx);
        } catch (const SettingError& e) {
            throw SettingError("setting '" + key + "': " + e.what());
        } catch (const Json::exception& e) {
            throw SettingError("setting '" + key + "': " + Bare(e));
        }
    }
}

void SceneLoader::RegisterId(const std::string& id, GameObject* o) {
    // Ids share one space per file, prefixed instance ids included, so a plain object called
    // "door/knob" clashes with "knob" inside the instance "door".
    if (_ids.count(id)) Fail("duplicate id '" + id + "'");
    _ids[id] = o;
}

GameObject* SceneLoader::NewObject(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* o = owned.get();
    // The world owns the object from here and the loader keeps a raw pointer. The null scene stays
    // until Commit or LoadTemplate assigns one.
    _world.AdoptObject(std::move(owned), nullptr);
    _created.push_back(o);
    if (parent) {
        o->_transform->_parent = parent->_transform;
        parent->_transform->_children.push_back(o->_transform);
        o->_transform->Invalidate();
    }
    return o;
}

// A key that is absent leaves its field as it is. That lets the same method fill a new object and
// also lay an instance's few overrides on a copied one.
void SceneLoader::ReadObjectKeys(const Json& j, GameObject* o) {
    auto bad = [&](const char* key, const std::string& expected) {
        _curSetting = key;
        Fail("expected " + expected + ", got " + Short(j[key]));
    };
    if (j.contains("name")) {
        if (!j["name"].is_string()) bad("name", "a string");
        o->_name = j["name"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) bad("active", "true or false");
        o->_activeSelf = j["active"].get<bool>();
    }
    if (j.contains("static")) {
        if (!j["static"].is_boolean()) bad("static", "true or false");
        o->_static = j["static"].get<bool>();
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // An unsigned value too big for int64_t turns negative in the conversion, so the first
        // comparison catches it.
        if (!l.is_number_integer() || l.get<int64_t>() < 0 || l.get<int64_t>() > 31) bad("layer", "an integer 0..31");
        o->_layer = l.get<int>();
        ++GameObject::s_layerVersion;
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) bad("tag", "a string");
        o->_tag = j["tag"].get<std::string>();
    }
    Transform& t = *o->_transform;
    // The vector and quaternion readers know no position, so their errors are caught here and
    // passed to Fail while _curSetting still names the key.
    try {
        if (j.contains("position")) {
            _curSetting = "position";
            Serde<Vector3>::Read(j["position"], t._localPosition, *this);
        }
        if (j.contains("rotation")) {
            _curSetting = "rotation";
            Serde<Quaternion>::Read(j["rotation"], t._localRotation, *this);
        }
        if (j.contains("scale")) {
            _curSetting = "scale";
            Serde<Vector3>::Read(j["scale"], t._localScale, *this);
            ++Transform::s_scaleVersion;
        }
        // Runs even when no transform key was given; BuildInstance relies on this after linking a
        // copy to its parent by hand.
        t.Invalidate();
    } catch (const SettingError& e) {
        Fail(e.what());
    }
    _curSetting.clear();
}

// The caller passes the component's real type, and FindSetting searches it and then its bases.
// Settings the file does not mention keep their present values.
void SceneLoader::ReadComponentSettings(const Json& cj, Component* c, const TypeInfo& type) {
    if (cj.contains("enabled")) {
        _curSetting = "enabled";
        if (!cj["enabled"].is_boolean()) Fail("expected true or false, got " + Short(cj["enabled"]));
        c->_enabled = cj["enabled"].get<bool>();
    }
    for (auto& [key, value] : cj.items()) {
        if (Listed(kComponentReserved, key)) continue;
        // Set before the read because Defer stores it with any fixup the reader adds, so a failure
        // much later still names this setting.
        _curSetting = key;
        const FieldInfo* field = FindSetting(type, key);
        if (!field) Fail("unknown setting");
        try {
            field->read(value, c, *this);
        } catch (const SettingError& e) {
            Fail(e.what());
        } catch (const Json::exception& e) {
            Fail(Bare(e));  // a setting type's own reader met the wrong kind of value
        }
    }
    _curSetting.clear();
}

void SceneLoader::ReadComponents(const Json& list, GameObject* o) {
    _curSetting.clear();
    if (!list.is_array()) Fail("'components' must be an array");
    for (const Json& cj : list) {
        _curComponent.clear();
        _curSetting.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            Fail("each component needs a \"type\" name");
        std::string typeName = cj["type"].get<std::string>();
        _curComponent = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) Fail("unknown component type");
        if (!type->create) Fail("component type cannot be created (abstract)");
        if (typeName == "Transform") Fail("set the transform with position, rotation and scale");
        std::unique_ptr<Object> made = type->create();
        // The static_cast relies on the isComponent check above. Ownership passes from the
        // released pointer to the object's component list a few lines on.
        auto* c = static_cast<Component*>(made.release());
        c->_object = o;
        c->_transform = o->_transform;
        c->_wants = type->wants;
        o->_components.emplace_back(c);
        ++GameObject::s_componentsVersion;
        // The component is already on its object when its settings are read, so if one fails,
        // Rollback frees it together with the object.
        ReadComponentSettings(cj, c, *type);
    }
    _curComponent.clear();
}

void SceneLoader::ReadChildren(const Json& list, GameObject* o, int depth) {
    _curSetting.clear();
    if (!list.is_array()) Fail("'children' must be an array");
    // Build overwrites _curObject with each child's name. Restoring it makes later messages about
    // the parent name the parent again.
    std::string saveObject = _curObject;
    for (const Json& ch : list) Build(ch, o, depth + 1);
    _curObject = saveObject;
}

// Builds one entry and, through ReadChildren, the tree below it. Roots have depth 1 and each level
// of children adds one.
GameObject* SceneLoader::Build(const Json& j, GameObject* parent, int depth) {
    if (!j.is_object()) Fail("an object entry must be a JSON object");
    // Taken before the key check, because "instance" is not in kObjectKeys; BuildInstance checks
    // its own keys and depth.
    if (j.contains("instance")) return BuildInstance(j, parent, depth);
    _curObject = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    _curComponent.clear();
    _curSetting.clear();
    // Tested before an object is made, which also bounds the recursion between Build and
    // ReadChildren.
    if (depth > kMaxNesting) Fail("objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
    for (auto& [key, v] : j.items())
        if (!Listed(kObjectKeys, key)) Fail("unknown object key '" + key + "'");

    // Linked to its parent and listed in _created before its keys are read, so a failure below
    // this line leaves nothing that Rollback would miss.
    GameObject* o = NewObject(_curObject, parent);
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            _curSetting = "id";
            Fail("expected a string, got " + Short(j["id"]));
        }
        std::string id = j["id"].get<std::string>();
        RegisterId(id, o);
        o->_fileId = id;
    }
    ReadObjectKeys(j, o);
    if (j.contains("components")) ReadComponents(j["components"], o);
    if (j.contains("children")) ReadChildren(j["children"], o, depth);
    return o;
}

void SceneLoader::RunFixups() {
    // A fixup may add more (a template loaded on the way); index loop.
    for (size_t i = 0; i < _fixups.size(); ++i) {
        // Copied, not referenced: running it may add fixups, and the vector could then move its
        // elements while the function is still executing.
        Fixup f = _fixups[i];
        // Brings back the position saved by Defer, so Fail reports where the setting stands in the
        // file and not where building ended.
        _curObject = f.object;
        _curComponent = f.component;
        _curSetting = f.setting;
        try {
            f.fn();
        } catch (const SettingError& e) {
            Fail(e.what());
        } catch (const Json::exception& e) {
            Fail(Bare(e));
        }
    }
    _fixups.clear();
    _curObject.clear();
    _curComponent.clear();
    _curSetting.clear();
}

void SceneLoader::Rollback() {
    // Nothing was created or enabled: free the objects quietly.
    _fixups.clear();
    _roots.clear();
    // Goes from newest to oldest, so objects still at the end of the world's list are simply
    // popped, with no other object moved into their place.
    for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
        GameObject* g = *it;
        size_t idx = g->_worldIndex;
        auto& objs = _world._objects;
        // Acts only if the slot still holds this very object, so the removal below cannot take out
        // a different one.
        if (idx < objs.size() && objs[idx].get() == g) {
            // Cuts the links so that freed relatives are not reachable from here. The children
            // were created by this load too and get their own turn.
            g->_transform->_children.clear();
            g->_transform->_parent = nullptr;
            std::unique_ptr<GameObject> dead = std::move(objs[idx]);
            // Fills the gap with the last object: removing slot 4 of 10 moves the object from slot
            // 9 to 4 and updates its stored index. Without that update its later removal would
            // look in the wrong slot.
            if (idx != objs.size() - 1) {
                objs[idx] = std::move(objs.back());
                objs[idx]->_worldIndex = idx;
            }
            objs.pop_back();
        }
    }
    _created.clear();
}

void SceneLoader::Prepare(const std::string& path) { PrepareJson(ParseFile(path), path); }

// Builds the whole file without putting it in a scene. The caller then makes it live with Commit
// or drops it with Discard; on an error the objects are already gone when the exception leaves.
void SceneLoader::PrepareJson(const Json& j, const std::string& label) {
    _file = label;
    try {
        // Repeats the check made by ParseFile because LoadFromJson brings JSON that did not pass
        // through it.
        CheckDepth(j, label);
        if (!j.is_object()) Fail("a scene file must be a JSON object");
        for (auto& [key, v] : j.items())
            if (key != "objects" && key != "name") Fail("unknown scene key '" + key + "'");
        // "objects" is optional; without it the file loads as an empty list of roots.
        if (j.contains("objects")) {
            if (!j["objects"].is_array()) Fail("'objects' must be an array");
            for (const Json& oj : j["objects"]) _roots.push_back(Build(oj, nullptr, 1));
        }
        RunFixups();
    } catch (...) {
        Rollback();
        throw;
    }
}

void SceneLoader::Commit(Scene* scene) {
    // Each object knows its scene before the roots are activated, so code that runs during
    // activation can already ask for it.
    for (GameObject* g : _created) g->_scene = scene;
    for (GameObject* r : _roots) scene->_roots.push_back(r);
    // Cleared before activation: if that throws, the destructor must not free objects the scene
    // now lists.
    _created.clear();
    std::vector<GameObject*> roots;
    roots.swap(_roots);
    // Creation and enabling steps of the whole file, before any start.
    _world.ActivateLoaded(roots);
}

void SceneLoader::Discard() { Rollback(); }

void SceneLoader::LoadInto(const std::string& path, Scene* scene) {
    Prepare(path);
    Commit(scene);
}

void SceneLoader::LoadFromJson(const Json& j, const std::string& label, Scene* scene) {
    PrepareJson(j, label);
    Commit(scene);
}

// The cache is keyed by the relative path, while the file is read and errors are reported with the
// full one. Unlike Commit, this does not activate what it built, so the template just sits in the
// store.
GameObject* SceneLoader::LoadTemplate(const std::string& relPath, Scene* store) {
    std::string path = Paths::AssetPath(relPath);
    Json j = ParseFile(path);
    _file = path;
    GameObject* root = nullptr;
    auto& cache = _world._templateCache;
    auto uncache = [&] {
        // Finds the entry by its root, not by position, because fixups can load more templates and
        // change the cache in between.
        cache.erase(std::remove_if(cache.begin(), cache.end(), [&](auto& e) { return e.second == root; }),
                    cache.end());
    };
    try {
        root = Build(j, nullptr, 1);
        root->_scene = store;
        cache.emplace_back(relPath, root);  // lets the template name itself
        RunFixups();
    } catch (...) {
        // The entry has to go before Rollback frees the root, or the cache would keep a dangling
        // pointer. A null root means Build threw, and then no entry was added.
        if (root) uncache();
        Rollback();
        throw;
    }
    uncache();
    for (GameObject* g : _created) g->_scene = store;
    // Reached only after building and fixups have succeeded, so the store never lists a root that
    // Rollback might free.
    store->_roots.push_back(root);
    _created.clear();
    return root;
}

// ---- assets ----

namespace {
// Holds the relative path as callers give it, plus a shared pointer that keeps the asset alive for
// as long as it is cached.
struct AssetEntry {
    std::string path;
    std::shared_ptr<Object> asset;
};
std::vector<AssetEntry>& AssetCache() {
    // A function static is built on first use, so the cache does not depend on the order in which
    // other static objects are initialized.
    static std::vector<AssetEntry> c;
    return c;
}
// The context for asset files. A fixup can run at once because an asset may not refer to scene
// objects, so there are no ids to wait for.
class AssetLoadContext : public LoadContext {
public:
    std::string file;
    void Defer(std::function<void()> f) override { f(); }
    GameObject* ResolveObject(const Json&) override {
        throw SettingError("assets cannot reference scene objects");
    }
    std::shared_ptr<Object> LoadAsset(const std::string& path, const TypeInfo& type) override {
        return Assets::Load(path, type);
    }
};
}  // namespace

// One path yields one shared object: a second call returns the same pointer, after testing its
// type against what this caller expects. A change made to the asset is therefore seen by each of
// its users.
std::shared_ptr<Object> Assets::Load(const std::string& relPath, const TypeInfo& expected) {
    for (auto& e : AssetCache())
        if (e.path == relPath) {
            const TypeInfo* t = nullptr;
            if (auto* a = dynamic_cast<Asset*>(e.asset.get())) t = &a->Type();
            if (t && !t->IsA(expected))
                throw SceneError(relPath + ": is a " + t->name + ", not a " + expected.name);
            return e.asset;
        }
    std::string path = Paths::AssetPath(relPath);
    Json j = ParseFile(path);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw SceneError(path + ": an asset file needs a \"type\" name");
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->isComponent || !type->create) throw SceneError(path + ": unknown asset type '" + typeName + "'");
    // Tested before the object is created, so a file of the wrong type costs no settings read and
    // leaves nothing in the cache.
    if (!type->IsA(expected)) throw SceneError(path + ": is a " + typeName + ", not a " + expected.name);
    std::shared_ptr<Object> obj(type->create().release());
    AssetLoadContext ctx;
    try {
        SceneLoader::ReadSettings(j, obj.get(), *type, ctx, {"type"});
        // Runs after the settings are in place, inside the try, so a SettingError it throws also
        // gets the file's path.
        if (auto* a = dynamic_cast<Asset*>(obj.get())) a->AfterLoad();
    } catch (const SettingError& e) {
        throw SceneError(path + ": " + e.what());
    }
    if (auto* a = dynamic_cast<Asset*>(obj.get())) a->_path = relPath;
    // Added last, so a failed load leaves no entry and the next call reads the file again.
    AssetCache().push_back({relPath, obj});
    return obj;
}

// Searches by object identity. An empty result means the cache does not hold this asset, for
// instance because it was made in code or the cache was cleared.
std::string Assets::PathOf(const Object* asset) {
    for (auto& e : AssetCache())
        if (e.asset.get() == asset) return e.path;
    return "";
}

// Drops the cache's own references. Assets held elsewhere live on, but PathOf no longer finds them
// and a new Load creates a second object.
void Assets::Clear() { AssetCache().clear(); }

// ---- dump ----

namespace {
// Writes objects in the form the loader reads. DumpScenes must fill both maps before the first
// Write, since a reference may point to an object that is written later.
class Dumper : public SaveContext {
public:
    World& world;
    std::unordered_map<const GameObject*, std::string> ids;
    std::unordered_map<const GameObject*, std::string> templatePaths;
    explicit Dumper(World& w) : world(w) {}

    // An object in the dump becomes a "ref" and a cached template's root becomes a "template"
    // path. Anything else is written as null.
    Json ObjectRef(const GameObject* o) override {
        auto it = ids.find(o);
        if (it != ids.end()) return Json{{"ref", it->second}};
        auto tp = templatePaths.find(o);
        if (tp != templatePaths.end()) return Json{{"template", tp->second}};
        return nullptr;  // outside what is written
    }
    std::string AssetPath(const Object* a) override { return Assets::PathOf(a); }

    Json Write(const GameObject& o) {
        Json j = Json::object();
        // Relies on DumpScenes having given this object an id. Its walk skips dead objects
        // together with their children, just as Write does, so the two cover the same set.
        j["id"] = ids[&o];
        j["name"] = o.Name();
        // The values active, not static, layer 0 and tag "Untagged" are left out to keep the file
        // short.
        if (!o.ActiveSelf()) j["active"] = false;
        if (o.IsStatic()) j["static"] = true;
        if (o.Layer() != 0) j["layer"] = o.Layer();
        if (o.Tag() != "Untagged") j["tag"] = o.Tag();
        const Transform& t = o.transform();
        j["position"] = Serde<Vector3>::Write(t.LocalPosition(), *this);
        j["rotation"] = Serde<Quaternion>::Write(t.LocalRotation(), *this);
        j["scale"] = Serde<Vector3>::Write(t.LocalScale(), *this);
        Json comps = Json::array();
        for (auto& c : o.Components()) {
            // The transform is in the component list too but is written as position, rotation and
            // scale; the loader refuses it as a component.
            if (c.get() == &o.transform() || !c->Alive()) continue;
            Json cj = Json::object();
            cj["type"] = c->Type().name;
            if (!c->Enabled()) cj["enabled"] = false;
            c->Type().ForEachField([&](const FieldInfo& f) { cj[f.name] = f.write(c.get(), *this); });
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* ch : o.transform().Children())
            if (ch->gameObject().Alive()) children.push_back(Write(ch->gameObject()));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }
};
}  // namespace

Json DumpScenes(World& w) {
    Dumper d(w);
    std::vector<GameObject*> roots;
    for (auto& s : w.Scenes())
        for (GameObject* r : s->Roots()) roots.push_back(r);
    for (GameObject* r : w.PersistentScene()->Roots()) roots.push_back(r);
    // Templates contribute only their paths, so references to them can be written. Their objects
    // are not part of the dump.
    for (GameObject* r : w.TemplateStore()->Roots())
        for (auto& [path, obj] : w.TemplateCache())
            if (obj == r) d.templatePaths[r] = path;
    // Ids: the file id where it is unique among what is written, else a generated one.
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        std::vector<Transform*> stack{&r->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject().Alive()) continue;
            all.push_back(&t->gameObject());
            for (Transform* c : t->Children()) stack.push_back(c);
        }
    }
    // Counted over the whole dump first, because several scenes, or several copies of a template,
    // may carry the same file id.
    std::unordered_map<std::string, int> counts;
    for (GameObject* g : all)
        if (!g->FileId().empty()) counts[g->FileId()]++;
    std::set<std::string> used;
    for (GameObject* g : all) {
        std::string id = g->FileId();
        // Two objects with id "lamp" in slots 4 and 9 become "lamp#4" and "lamp#9", so neither
        // keeps the ambiguous name. One without an id in slot 7 becomes "obj#7".
        if (id.empty() || counts[id] > 1 || used.count(id)) id = (id.empty() ? "obj" : id) + "#" + std::to_string(g->Slot());
        used.insert(id);
        d.ids[g] = id;
    }
    Json out = Json::object();
    // The scenes are merged into one list of objects, so there is room for a single name, that of
    // the active scene.
    out["name"] = w.ActiveScene() ? w.ActiveScene()->Name() : "";
    Json objs = Json::array();
    for (GameObject* r : roots)
        if (r->Alive()) objs.push_back(d.Write(*r));
    out["objects"] = std::move(objs);
    return out;
}

// Indents by two spaces, ends the file with a newline and returns the result of the write.
bool DumpScenesToFile(World& w, const std::string& path) {
    return Paths::WriteFileAtomic(path, DumpScenes(w).dump(2) + "\n");
}

}  // namespace eng
