#pragma once
// Shows one object of a set and hides the others (tabs, skin previews).
#include <vector>

#include "engine/core/Component.h"

class Selector : public eng::Component {
    ENG_COMPONENT(Selector, eng::Component)
public:
    static void Describe(eng::Schema<Selector>& s);

    void SelectOne(eng::GameObject* object);
    // Drops the empty entries of the set.
    void ApplyCharSetup();
    const std::vector<eng::Ref<eng::GameObject>>& Objects() const { return _objects; }
    void SetObjects(std::vector<eng::Ref<eng::GameObject>> objects) { _objects = std::move(objects); }

private:
    std::vector<eng::Ref<eng::GameObject>> _objects;
};
