#pragma once
// The scene's wander points, and the followers' home and patrol points (the first of each list
// is that follower's home), gathered from its active descendants in hierarchy order. The newest
// registry created is the one bots read, and a disabled one leaves none.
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
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
