#pragma once
// The scene's wander points. The population keeper will own more of these registries; the
// navigation one is all the bots need for now.
#include <vector>

#include "engine/core/Component.h"

class AttentionPoints : public eng::Component {
    ENG_COMPONENT(AttentionPoints, eng::Component)
public:
    static void Describe(eng::Schema<AttentionPoints>& s);

    static inline eng::Ref<AttentionPoints> Navigation;
    std::vector<eng::Ref<eng::Transform>> Points;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
