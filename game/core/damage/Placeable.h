#pragma once
// A sticky charge: on its first contact in flight it stops, sticks to what it struck (moving with
// it) and waits; when that carrier is destroyed it falls free and goes off on the next frame, so
// the blast never runs inside the carrier's destruction. A charge that goes back to the pool lets
// go of its old carrier, so a later destruction of that carrier cannot reach a reused charge.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class Explosible;
class DetachChildrenOnDestroy;

class Placeable : public eng::Component {
    ENG_COMPONENT(Placeable, eng::Component)
public:
    static void Describe(eng::Schema<Placeable>& s);

    // Settings
    eng::Ref<eng::Transform> T;  // the charge's root that gets parented and scaled
    eng::Ref<eng::Collider> _trigger;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Vector3 _startScale{1, 1, 1};   // local scale in flight
    eng::Vector3 _placedScale{1, 1, 1};  // world scale once stuck
    eng::Ref<Explosible> _explosible;
    eng::Ref<Explosible> Explosible_;

    // State
    bool IsPlaced = false;
    eng::Event<> OnPlaced;

    void OnCollisionEnter(const eng::Collision& c) override;
    eng::Transform* Carrier() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unplace();
    void LetGoOfCarrier();
    eng::Routine ScaleNextFrame();
    eng::Routine ExplodeNextFrame();

    eng::Ref<DetachChildrenOnDestroy> _carrier;
    eng::Ref<eng::GameObject> _targetMarker;
};
