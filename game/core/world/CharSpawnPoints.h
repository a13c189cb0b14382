#pragma once
// The current set of player spawn points: the set enabled last (or made current by EnableThis)
// is the one GetRandomPoint draws from. It stays current until another set registers.
#include <vector>

#include "engine/core/Component.h"

class CharSpawnPoints : public eng::Component {
    ENG_COMPONENT(CharSpawnPoints, eng::Component)
public:
    static void Describe(eng::Schema<CharSpawnPoints>& s);

    static inline eng::Ref<CharSpawnPoints> CurrentInstance;
    std::vector<eng::Ref<eng::Transform>> _points;

    // A point of the current set, drawn uniformly; none when no set or no point is there.
    static eng::Transform* GetRandomPoint();
    void EnableThis() { CurrentInstance = this; }

protected:
    void OnEnable() override { EnableThis(); }
};
