#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;

// A loaded scene: its name and root objects. The persistent scene and the template store are scenes too.
class Scene {
public:
    enum class Kind { Normal, Persistent, Templates };
    Scene(std::string name, Kind kind) : _name(std::move(name)), _kind(kind) {}
    const std::string& Name() const { return _name; }
    Kind GetKind() const { return _kind; }
    bool IsLive() const { return _kind != Kind::Templates && !_unloading; }
    const std::vector<GameObject*>& Roots() const { return _roots; }
    const std::string& Path() const { return _path; }

private:
    friend class World;
    friend class SceneLoader;
    friend class Transform;
    std::string _name;
    std::string _path;
    Kind _kind;
    bool _unloading = false;
    std::vector<GameObject*> _roots;
};

}  // namespace eng
