#pragma once
// The default weapon: while the trigger is down it catches the first body its ray meets and
// carries it at a distance the Scroll action changes; the release lets it go with the speed it
// was carried at. A kinematic prop is kinematic again after the release (with gravity on); a bot
// limb falls with its bot. Every object built in build mode gets a short beam while it is held.
#include "game/arsenal/AbstractGrabGun.h"

class ToolGun : public AbstractGrabGun {
    ENG_COMPONENT(ToolGun, AbstractGrabGun)
public:
    static void Describe(eng::Schema<ToolGun>&) {}

    static constexpr int kShortLinkFrames = 30;
    static constexpr float kMinRange = 1;
    static constexpr float kMaxRange = 200;

    void HitStart() override;
    void HitEnd() override;
    void CreateLink(eng::Rigidbody* rb, eng::Vector3 pos) override;
    void FastLinkToTransform(eng::Transform* t);
    bool IsShortLinkRunning() const { return _shortLinkShown; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateRange(float dt) override;
    void Drop() override { HitEnd(); }

private:
    eng::Routine ShortLink();
};
