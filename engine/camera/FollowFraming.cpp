/*
 * Describes the two framing settings, distance and offset, under the names and help texts that the
 * schema holds for them.
 */
#include "engine/camera/FollowFraming.h"

namespace eng {

void FollowFraming::Describe(Schema<FollowFraming>& s) {
    s.Field("CameraDistance", &FollowFraming::CameraDistance, "distance behind the tracked point, metres")
        .Field("TrackedObjectOffset", &FollowFraming::TrackedObjectOffset,
               "added to the follow target's position (world axes) to give the tracked point");
}

}  // namespace eng
