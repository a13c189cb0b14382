/*
 * Catches a body with a ray, carries it along the aim line and draws a six-point beam to it. While
 * a search is on, physics steps look for a catch; once a body is linked, they move it instead, and
 * frames redraw the beam. BeginLink records the body's state and takes it over, and FinishLink
 * ends the search. ReleaseBody gives the physics state back and needs the link still set, so it
 * has to run before ForgetLink. The list of held bodies is shared between guns, so that two of
 * them do not grip the same one.
 */
#include "game/arsenal/AbstractGrabGun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/arsenal/SetupOutline.h"
#include "game/arsenal/ToolgunInteraction.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/core/input/GameControls.h"
#include "game/player/WeaponController.h"

void AbstractGrabGun::Describe(eng::Schema<AbstractGrabGun>& s) {
    s.Field("_lineRenderer", &AbstractGrabGun::_lineRenderer, "the beam, six points")
        .Field("_rayStart", &AbstractGrabGun::_rayStart, "first beam point, inside the gun")
        .Field("_muzzle", &AbstractGrabGun::_muzzle, "second beam point")
        .Field("Length", &AbstractGrabGun::Length, "beam tiling: main texture (x, y), noise (z, w)")
        .Field("MainTextureLength", &AbstractGrabGun::MainTextureLength, "main texture tiles per metre of beam")
        .Field("NoiseTextureLength", &AbstractGrabGun::NoiseTextureLength, "noise texture tiles per metre of beam")
        .Field("Effects", &AbstractGrabGun::Effects, "particles played while searching and during a short link");
}

namespace {
eng::Vector3 Lerp3(const eng::Vector3& a, const eng::Vector3& b, float k) { return a + (b - a) * k; }

// Null when there is no audio player, so callers test the result before playing anything.
SToolGun* Sounds() {
    AudioPlayer* a = AudioPlayer::instance.Get();
    return a ? &a->ToolGun : nullptr;
}
}  // namespace

void AbstractGrabGun::OnCreate() {
    Super::OnCreate();
    _gameControls = &InputProvider::GameControls();
}

void AbstractGrabGun::OnStart() {
    _rayPositions.assign(kBeamPoints, eng::Vec3Zero);
    _hitResults.assign(kMaxHits, eng::RaycastHit{});
    const eng::Vector3 s = _rayStart ? _rayStart->Position() : transform().Position();
    const eng::Vector3 m = _muzzle ? _muzzle->Position() : transform().Position();
    _rayPositions[0] = s;
    // With the remaining points all on the muzzle, the beam is folded up until something is
    // searched for or held.
    for (int i = 1; i < kBeamPoints; ++i) _rayPositions[i] = m;
    if (eng::LineRenderer* line = _lineRenderer.Get()) {
        line->positions = _rayPositions;
        // The configured width is saved before the idle width replaces it; StartSearch puts it
        // back.
        _defaultWidth = line->widthMultiplier;
        line->widthMultiplier = kIdleWidth;
        line->SetEnabled(true);
    }
}

// The controller's transform marks whose bodies the search ray must pass over. With a null
// controller only bodies under the gun itself count as its own.
void AbstractGrabGun::Setup(WeaponController* controller) {
    _ownerRoot = controller ? &controller->transform() : nullptr;
}

// A weapon switch destroys the gun: what it holds must not stay frozen in the air.
void AbstractGrabGun::OnDisable() {
    // Only a living body can be dropped. If there is none, or it was destroyed, ForgetLink still
    // clears the shared list entry and the outline.
    if (_linkedRB) Drop();
    else ForgetLink();
    _linkSearch = false;
    if (_shortLinkCoroutine) StopRoutine(_shortLinkCoroutine);
    _shortLinkCoroutine = {};
    _shortLinkShown = false;
}

void AbstractGrabGun::OnDestroy() { ForgetLink(); }

eng::Vector3 AbstractGrabGun::CarriedVelocity() const {
    // Released in the very step of the catch, nothing has been carried yet.
    if (!(_lastDt > 0)) return eng::Vec3Zero;
    // Speed of the last hold step: 0.1 m moved in 0.02 s gives 5 m/s.
    return _deltaPos / _lastDt;
}

bool AbstractGrabGun::IsHeldByAny(const eng::Rigidbody* rb) {
    // The null test matters: an entry whose body was destroyed yields null and would otherwise
    // match a null argument.
    return rb && std::any_of(s_held.begin(), s_held.end(), [rb](const eng::Ref<eng::Rigidbody>& b) { return b.Get() == rb; });
}

bool AbstractGrabGun::IsOwnBody(const eng::Rigidbody* rb) const {
    const eng::Transform& t = rb->transform();
    if (t.IsChildOf(&transform())) return true;
    const eng::Transform* owner = _ownerRoot.Get();
    return owner && t.IsChildOf(owner);
}

BotRagdollPart* AbstractGrabGun::LinkedPart() const {
    eng::Rigidbody* rb = _linkedRB.Get();
    return rb ? rb->GetComponent<BotRagdollPart>() : nullptr;
}

void AbstractGrabGun::StartSearch() {
    // No ray is cast here; the flag makes the next physics step look for a catch.
    _linkSearch = true;
    if (eng::LineRenderer* line = _lineRenderer.Get()) {
        line->SetPositionCount(kBeamPoints);
        line->widthMultiplier = _defaultWidth;
        line->SetEnabled(true);
    }
    PlayEffects(true);
}

void AbstractGrabGun::SetBeamWidth(float w) {
    if (eng::LineRenderer* line = _lineRenderer.Get()) line->widthMultiplier = w;
}

void AbstractGrabGun::PlayEffects(bool on) {
    for (auto& ref : Effects)
        if (eng::ParticleSystem* p = ref.Get()) {
            if (on) p->Play();
            else p->Stop();
        }
}

bool AbstractGrabGun::FindCatch(eng::RaycastHit& out) {
    // Hold and FindCatch pass kMaxHits as the buffer size, so the vector must have that many
    // elements before the ray is cast.
    if (_hitResults.size() < static_cast<size_t>(kMaxHits)) _hitResults.assign(kMaxHits, eng::RaycastHit{});
    const int n = eng::Physics::RaycastAll(AimPosition(), AimForward(), _hitResults.data(), kMaxHits, kSearchLength,
                                           _layerMask, eng::QueryTriggerInteraction::Ignore);
    // The nearest hit that is not the holder's own body (its puppet stands in the way of a
    // careless mask).
    const eng::RaycastHit* best = nullptr;
    for (int i = 0; i < n; ++i) {
        const eng::RaycastHit& h = _hitResults[static_cast<size_t>(i)];
        if (h.rigidbody && IsOwnBody(h.rigidbody)) continue;
        if (!best || h.distance < best->distance) best = &h;
    }
    // The nearest hit decides alone. A wall in front has no body, so nothing behind it can be
    // caught, and a body that is too heavy or already held likewise shields what lies behind it.
    if (!best || !best->rigidbody) return false;
    if (best->rigidbody->Mass() > kMaxMass) return false;
    if (IsHeldByAny(best->rigidbody)) return false;  // the other hand's gun holds it
    out = *best;
    return true;
}

void AbstractGrabGun::BeginLink(eng::Rigidbody* rb, eng::Vector3 pos) {
    eng::Log::Info("Link to " + rb->gameObject().Name());
    if (SToolGun* snd = Sounds()) snd->PlayStartShoot();
    // The distance to the hit point becomes the holding distance: a body caught 6 m away is held 6
    // m along the aim at first.
    _linkedRange = eng::Distance(AimPosition(), pos);
    _linkedRB = rb;
    // Must be read before the grab and the SetKinematic call below change it; ReleaseBody restores
    // it for bodies that are not bot parts.
    _linkedKinematic = rb->IsKinematic();
    // The carried speed starts afresh with every catch.
    _deltaPos = eng::Vec3Zero;
    _lastDt = 0;
    // From here on FindCatch refuses this body, for the other gun as well.
    s_held.emplace_back(rb);

    _rendererBuffer.clear();
    _linkedBodies.clear();
    if (BotRagdollPart* part = rb->GetComponent<BotRagdollPart>()) {
        BotRagdoll* bot = part->Owner();
        if (!bot) bot = rb->GetComponentInParent<BotRagdoll>();
        // Gathered before the grab: a bot going limp takes its skeleton out of its hierarchy.
        if (bot) {
            bot->GetComponentsInChildren(_rendererBuffer, false);
            // Hold skips these limbs when it looks for obstacles; otherwise the bot's own arm
            // could shorten the range at which the bot is held.
            for (auto& limbRef : bot->RagdollParts())
                if (RagdollPart* limb = limbRef.Get())
                    if (eng::Rigidbody* body = limb->Rigidbody()) _linkedBodies.emplace_back(body);
        } else {
            rb->GetComponentsInChildren(_rendererBuffer, false);
        }
        part->Grab(true);
    } else {
        rb->GetComponentsInChildren(_rendererBuffer, false);
    }
    // The beam itself is no part of what is held.
    _rendererBuffer.erase(std::remove_if(_rendererBuffer.begin(), _rendererBuffer.end(),
                                         [](eng::Renderer* r) { return r->Kind() == eng::RendererKind::Line ||
                                                                       r->Kind() == eng::RendererKind::Particles; }),
                          _rendererBuffer.end());
    // A kinematic body is not pushed by forces or contacts, so its place is set by MovePosition in
    // Hold alone.
    rb->SetKinematic(true);
    SetupOutline::SetRenderers(_rendererBuffer);
    if (ToolgunInteraction* ti = rb->GetComponent<ToolgunInteraction>()) ti->Interact();
    rb->SetUseGravity(false);
}

void AbstractGrabGun::FinishLink(eng::Rigidbody* rb) {
    if (eng::RagdollPuppet* puppet = rb->GetComponentInParent<eng::RagdollPuppet>(true))
        puppet->SetState(eng::PuppetState::Dead);
    // A flag left on would make the gun search again in the first physics step after the release.
    _linkSearch = false;
}

// Gives back the body's physics and adds the extra velocity to the carried one. The link itself
// stays set; ForgetLink is what ends it.
void AbstractGrabGun::ReleaseBody(eng::Vector3 extra) {
    eng::Rigidbody* rb = _linkedRB.Get();
    if (!rb) return;
    if (SToolGun* snd = Sounds()) {
        snd->PlayImpact();
        snd->StopLoop();
    }
    if (eng::RagdollPuppet* puppet = rb->GetComponentInParent<eng::RagdollPuppet>(true))
        puppet->SetState(eng::PuppetState::Alive);
    // A bot part is made dynamic whatever it was before the catch, while another body gets its
    // saved flag back, so a prop that was kinematic stays where it is released.
    if (BotRagdollPart* part = rb->GetComponent<BotRagdollPart>()) {
        rb->SetKinematic(false);
        part->Grab(false);
    } else {
        rb->SetKinematic(_linkedKinematic);
    }
    rb->SetUseGravity(true);
    // A kinematic body takes no velocity; it keeps its place.
    if (!rb->IsKinematic()) rb->SetVelocity(CarriedVelocity() + extra);
}

void AbstractGrabGun::ForgetLink() {
    eng::Rigidbody* rb = _linkedRB.Get();
    // Its own entry, and any whose body is gone.
    s_held.erase(std::remove_if(s_held.begin(), s_held.end(),
                                [rb](const eng::Ref<eng::Rigidbody>& b) { return !b || b.Get() == rb; }),
                 s_held.end());
    // WasSet is still true for a destroyed body, so the outline is cleared after a loss too. A gun
    // that had no link skips that and leaves the other gun's outline alone. It has to be read
    // before the reference is reset.
    const bool had = _linkedRB.WasSet();
    _linkedRB = nullptr;
    _linkedBodies.clear();
    if (had) SetupOutline::ClearRenderers();
}

bool AbstractGrabGun::CheckLinkAlive() {
    // Fine when nothing was linked or the linked body still exists; a reference that was set but
    // no longer resolves means the body was lost.
    if (!_linkedRB.WasSet() || _linkedRB) return true;
    // The body was destroyed (exploded, retired) in the gun's grip.
    eng::Log::Info("Linked body lost");
    if (SToolGun* snd = Sounds()) snd->StopLoop();
    // Resets the reference first, so later checks see no link and do not report the same loss
    // again.
    ForgetLink();
    Drop();
    return false;
}

void AbstractGrabGun::OnPhysicsStep() {
    if (!CheckLinkAlive()) return;
    const float dt = eng::Time::DeltaTime();
    if (_linkedRB) {
        Hold(dt);
        return;
    }
    if (!_linkSearch) return;
    eng::RaycastHit hit;
    if (FindCatch(hit)) CreateLink(hit.rigidbody, hit.point);
}

void AbstractGrabGun::Hold(float dt) {
    eng::Rigidbody* rb = _linkedRB.Get();
    // The range comes first because it is both the length of the obstacle ray and the distance of
    // the target point.
    UpdateRange(dt);
    const eng::Vector3 origin = AimPosition();
    const eng::Vector3 forward = AimForward();
    const int n = eng::Physics::RaycastAll(origin, forward, _hitResults.data(), kMaxHits, _linkedRange, _layerMask,
                                           eng::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const eng::RaycastHit& h = _hitResults[static_cast<size_t>(i)];
        // Neither the held body nor another limb of the same bot counts as an obstacle.
        if (h.rigidbody == rb) continue;
        if (h.rigidbody && std::any_of(_linkedBodies.begin(), _linkedBodies.end(),
                                       [&](const eng::Ref<eng::Rigidbody>& b) { return b.Get() == h.rigidbody; }))
            continue;
        // With a range of 8 m and a wall at 5 m the range becomes 5 m, and later steps start from
        // that value. An obstacle at 1 m or nearer leaves the range as it is, so the body is not
        // pulled into the gun.
        if (h.distance > 1 && h.distance < _linkedRange) _linkedRange = h.distance;
        break;  // only the first obstacle counts
    }
    const eng::Vector3 target = origin + forward * _linkedRange;
    const eng::Vector3 from = rb->Position();
    // Each step covers roughly a tenth of the remaining way, so the body trails a fast turn of the
    // aim and eases in. The share is per step and not scaled by dt.
    const eng::Vector3 to = eng::Slerp(from, target, 0.1f);
    // Kept with dt for CarriedVelocity, so a released body flies on at the speed it really moved,
    // not at the speed of the aim.
    _deltaPos = to - from;
    _lastDt = dt;
    rb->MovePosition(to);
}

void AbstractGrabGun::OnFrame() {
    // Checked here as well as in the physics step, since the body can vanish between two steps and
    // the beam must not be drawn for it.
    CheckLinkAlive();
    WriteBeam();
}

void AbstractGrabGun::WriteBeam() {
    eng::LineRenderer* line = _lineRenderer.Get();
    // Until OnStart has filled the point list, the indexed writes below would run past its end.
    if (!line || _rayPositions.size() != static_cast<size_t>(kBeamPoints)) return;
    const eng::Vector3 s = _rayStart ? _rayStart->Position() : transform().Position();
    const eng::Vector3 m = _muzzle ? _muzzle->Position() : transform().Position();
    const eng::Vector3 f = AimForward();
    const float r = _linkedRange;
    eng::Vector3* p = _rayPositions.data();
    p[0] = s;
    // Bends the beam: the inner points start on the straight aim line and are pulled ever more
    // toward the end point. With the muzzle at the origin, aim along z, range 10 and end (4, 0,
    // 10), they are (0.4, 0, 1.9), (1, 0, 4) and (2.4, 0, 8).
    auto holding = [&](const eng::Vector3& b) {
        p[1] = m;
        p[2] = Lerp3(m + f * r * 0.1f, b, 0.1f);
        p[3] = Lerp3(m + f * r * 0.2f, b, 0.25f);
        p[4] = Lerp3(m + f * r * 0.5f, b, 0.6f);
        p[5] = b;
    };
    // The order sets the priority: a held body, then a search, then a short link, and otherwise a
    // beam folded up at the muzzle.
    if (eng::Rigidbody* rb = _linkedRB.Get()) {
        holding(rb->Position());
        if (SToolGun* snd = Sounds()) snd->PlayLoop();
    } else if (_linkSearch) {
        const eng::Vector3 e = AimPosition() + f * 100.0f;
        // All later points share the far end, which leaves one straight line from the ray start.
        for (int i = 1; i < kBeamPoints; ++i) p[i] = e;
    } else if (_shortLinkShown) {
        holding(_shortLinkTarget);
    } else {
        for (int i = 1; i < kBeamPoints; ++i) p[i] = m;
    }
    // Same size: the copy reuses the line's storage.
    line->positions.assign(_rayPositions.begin(), _rayPositions.end());
    if (eng::Material* mat = line->GetMaterial()) {
        mat->SetTextureScale("_MainTex", {Length.x, Length.y});
        mat->SetTextureScale("_Noise", {Length.z, Length.w});
    }
    if (line->Enabled()) {
        const float d = eng::Distance(transform().Position(), p[kBeamPoints - 1]);
        // Tiling follows the beam's length so the texture does not stretch: 0.5 tiles per metre
        // over 10 m gives 5. The value reaches the material on the next frame's write; the y and w
        // parts keep their settings.
        Length.x = MainTextureLength * d;
        Length.z = NoiseTextureLength * d;
    }
}
