#pragma once
// The scene's wander points: the newest registry created is the one bots read, and a disabled
// one leaves none.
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
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
