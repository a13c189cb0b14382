#include "engine/puppet/PuppetMuscle.h"

#include "engine/puppet/PuppetMaster.h"

namespace eng {

void PuppetMuscle::OnCollisionEnter(const Collision& c) {
    if (PuppetMaster* p = puppet.Get()) p->MuscleCollision(index, c);
}

}  // namespace eng
