#pragma once
// Keeps its object active exactly while a public bool value is true; follows it from creation on.
#include "engine/core/Component.h"

class PublicValueStateControl : public eng::Component {
    ENG_COMPONENT(PublicValueStateControl, eng::Component)
public:
    static void Describe(eng::Schema<PublicValueStateControl>& s);

    void SetState(bool value);

protected:
    void OnCreate() override;

private:
    eng::Ref<eng::Component> _publicValue;  // implements IPublicValue<bool>
};
