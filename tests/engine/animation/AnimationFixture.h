#pragma once
// A fresh engine with the animation module, a humanoid built in code, and small clips made in
// code whose values are easy to check.
#include <memory>
#include <string>

#include "engine/animation/AnimationMixer.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "tests/support/TestWorld.h"

namespace anim_test {

class AnimationFixture : public ::testing::Test {
protected:
    testing_support::TestWorld tw;

    AnimationFixture() { tw.engine().AddModule<eng::AnimationModule>(); }

    // A humanoid with a mixer (and its animator) on the character object.
    eng::AnimationMixer* MakeHumanoid(eng::AnimatorUpdateMode mode = eng::AnimatorUpdateMode::Normal) {
        eng::GameObject* root = eng::humanoid::Build(tw.world());
        auto* mixer = root->AddComponent<eng::AnimationMixer>();
        mixer->GetAnimator()->UpdateMode = mode;
        return mixer;
    }

    // A clip turning one bone about up from 0 to `yawEnd` degrees over `length` seconds, with an
    // optional straight root motion at `speed` along +Z.
    static std::shared_ptr<eng::AnimationClip> YawClip(const std::string& bone, float yawEnd, float length = 1,
                                                       bool loop = false, float speed = 0) {
        auto c = std::make_shared<eng::AnimationClip>();
        c->Length = length;
        c->Loop = loop;
        c->SampleRate = 10;
        const int n = c->SampleCount();
        eng::RotationTrack t{bone, {}};
        for (int i = 0; i < n; ++i)
            t.keys.push_back(eng::AngleAxis(yawEnd * static_cast<float>(i) / static_cast<float>(n - 1), eng::Vec3Up));
        c->Rotations.push_back(t);
        if (speed != 0)
            for (int i = 0; i < n; ++i)
                c->RootMotion.positions.push_back({0, 0, speed * length * static_cast<float>(i) / static_cast<float>(n - 1)});
        c->AverageSpeed = speed;
        return c;
    }

    static float YawOf(const eng::Transform* t) {
        const eng::Vector3 f = t->LocalRotation() * eng::Vec3Forward;
        return std::atan2(f.x, f.z) * eng::math::Rad2Deg;
    }

    eng::Transform* BoneOf(eng::AnimationMixer* m, const char* name) { return m->transform().FindDeep(name); }
};

}  // namespace anim_test
