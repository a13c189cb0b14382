/*
 * Measures the mech's velocity from how far its transform moved since the last frame, for the legs
 * to read along with the settings held here.
 */
#include "game/titan/MechSpider.h"

#include "engine/core/Time.h"

void MechSpider::Describe(eng::Schema<MechSpider>& s) {
    s.Field("raycastLayers", &MechSpider::raycastLayers, "the ground of the legs' rays")
        .Field("scale", &MechSpider::scale, "multiplies every length of the legs")
        .Field("body", &MechSpider::body, "the body the legs lean their rays toward")
        .Field("raycastHeight", &MechSpider::raycastHeight, "how far above a foothold the rays start")
        .Field("raycastDistance", &MechSpider::raycastDistance, "how far below the foothold level the rays reach");
}

void MechSpider::OnStart() {
    _t = &transform();
    // Without this start value the first frame would measure a jump from the world's origin.
    lastPosition = _t->Position();
}

void MechSpider::OnFrame() {
    const float dt = eng::Time::DeltaTime();
    // Moving 0.5 units in a frame of 0.02 s gives 25 units per second.
    const eng::Vector3 p = _t->Position();
    // A paused frame moves nothing; keep the last velocity rather than divide by zero.
    if (dt > 0) velocity = (p - lastPosition) / dt;
    lastPosition = p;
}
