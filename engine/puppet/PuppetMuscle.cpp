/*
 * Forwards a body's new contacts to its puppet under the muscle's index.
 */
#include "engine/puppet/PuppetMuscle.h"

#include "engine/puppet/RagdollPuppet.h"

namespace eng {

void PuppetMuscle::OnCollisionEnter(const Collision& c) {
    if (RagdollPuppet* p = puppet.Get()) p->MuscleCollision(index, c);
}

}  // namespace eng
