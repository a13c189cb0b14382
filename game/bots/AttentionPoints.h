#pragma once
// The scene's wander points, and the followers' home and patrol points (the first of each list
// is that follower's home), gathered from its active descendants in hierarchy order.
#include <vector>

#include "engine/core/Component.h"

class AttentionPoints : public eng::Component {
    ENG_COMPONENT(AttentionPoints, eng::Component)
public:
    static void Describe(eng::Schema<AttentionPoints>& s);

    static inline eng::Ref<AttentionPoints> Navigation;
    std::vector<eng::Ref<eng::Transform>> Points;
    std::vector<eng::Ref<eng::Transform>> SpiderPatrol;
    std::vector<eng::Ref<eng::Transform>> PlaguePatrol;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
