#pragma once
// Marks where a body is hit: a hit feedback at the point (its own for critical hits), a body
// decal that sticks to the limb hit and is drawn only while the body's renderer is shown, and
// now and then a loose decal (a splash on what is behind).
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class DecalDamage : public eng::Component {
    ENG_COMPONENT(DecalDamage, eng::Component)
public:
    static void Describe(eng::Schema<DecalDamage>& s);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<eng::GameObject> _bodyDecalPrefab;  // optional
    eng::Ref<eng::GameObject> _decalPrefab;      // optional
    float _decalCastChance = 0.7f;
    eng::Ref<eng::GameObject> _rendererGO;
    eng::Ref<eng::FeedbackPlayer> _hitPlayer;      // optional
    eng::Ref<eng::FeedbackPlayer> _critHitPlayer;  // optional

    void ShowDamageInPoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit);
    void ShowCritDamageInPoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Show(eng::FeedbackPlayer* player, eng::Vector3 point, eng::Transform* hit);
};
