#pragma once
// Sets its explosive off on any contact (rockets, impact grenades).
#include "engine/core/Component.h"

class Explosible;

class ContactDetonator : public eng::Component {
    ENG_COMPONENT(ContactDetonator, eng::Component)
public:
    static void Describe(eng::Schema<ContactDetonator>& s);

    // Settings
    eng::Ref<Explosible> _explosible;

    void OnCollisionEnter(const eng::Collision& c) override;
};
