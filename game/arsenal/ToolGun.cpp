/*
 * Drives the beam's two uses: a carried link that ends in HitEnd, and a short timed beam started
 * by each OnBuild event. Both share the beam's width and effects, so while a body is linked or a
 * search is running, the short beam leaves the width alone and does not switch the effects off.
 */
#include "game/arsenal/ToolGun.h"

#include <algorithm>

#include "game/building/BuildingCreator.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/core/input/GameControls.h"
#include "game/player/ScrollUI.h"

void ToolGun::OnEnable() {
    Super::OnEnable();
    BuildingCreator::OnBuild.Add(this, &ToolGun::FastLinkToTransform);
}

void ToolGun::OnDisable() {
    BuildingCreator::OnBuild.Remove(this, &ToolGun::FastLinkToTransform);
    Super::OnDisable();
}

void ToolGun::HitStart() { StartSearch(); }

void ToolGun::HitEnd() {
    ScrollUI::SetEnabled(false);
    _linkSearch = false;
    SetBeamWidth(kIdleWidth);
    PlayEffects(false);
    // A press that caught nothing has no body to release, only link state to forget.
    if (!_linkedRB) {
        ForgetLink();
        return;
    }
    ReleaseBody(eng::Vec3Zero);
    ForgetLink();
}

void ToolGun::CreateLink(eng::Rigidbody* rb, eng::Vector3 pos) {
    if (!rb) return;
    BeginLink(rb, pos);
    FinishLink(rb);
    ScrollUI::SetEnabled(true);
}

void ToolGun::UpdateRange(float dt) {
    float scroll = 0;
    if (_gameControls && _gameControls == InputProvider::Current())
        scroll = _gameControls->Player().Scroll()->ReadValue<float>();
    // Scroll acts as a rate: a reading of 10 over 0.02 s moves the range by 0.2, held within 1 to
    // 200.
    _linkedRange = std::clamp(_linkedRange + scroll * dt, kMinRange, kMaxRange);
}

void ToolGun::FastLinkToTransform(eng::Transform* t) {
    if (!t) return;
    // A second build within the 30 frames restarts the beam at the new place; otherwise the older
    // routine would end it early.
    if (_shortLinkCoroutine) StopRoutine(_shortLinkCoroutine);
    _shortLinkTarget = t->Position();
    _shortLinkCoroutine = StartRoutine(ShortLink());
}

// Shown while it runs (the frame update draws it in place of the idle beam).
eng::Routine ToolGun::ShortLink() {
    if (AudioPlayer* a = AudioPlayer::instance.Get()) a->ToolGun.PlayStartShoot();
    PlayEffects(true);
    _shortLinkShown = true;
    if (!_linkedRB && !_linkSearch) SetBeamWidth(_defaultWidth);
    for (int i = 0; i < kShortLinkFrames; ++i) co_await eng::WaitEndOfFrame{};
    _shortLinkShown = false;
    // Tested again after the wait, since a link or search may have begun meanwhile and now needs
    // the beam.
    if (!_linkedRB && !_linkSearch) {
        SetBeamWidth(kIdleWidth);
        PlayEffects(false);
    }
    _shortLinkCoroutine = {};
}
