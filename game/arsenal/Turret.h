#pragma once
// The manned flag of a turret; the turret's other parts act only while it is set.
#include "engine/core/Component.h"

class Turret : public eng::Component {
    ENG_COMPONENT(Turret, eng::Component)
public:
    static void Describe(eng::Schema<Turret>& s) {
        s.Op("Activate", &Turret::Activate).Op("Deactivate", &Turret::Deactivate);
    }

    bool isActivated() const { return _isActivated; }
    void setActivated(bool on) { _isActivated = on; }
    void Activate() { _isActivated = true; }
    void Deactivate() { _isActivated = false; }

private:
    bool _isActivated = false;
};
