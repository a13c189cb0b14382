/*
 * Runs a list of timed steps against one elapsed clock, each step firing a sound, particles, a
 * tween, a material change or a call. Both Play forms go through Start, which stops the old play,
 * clears the per-step run state and calls Advance; OnFrame then calls Advance with the frame's
 * time. Advance decides what is due, Execute does it, and Finished decides when the play ends.
 * Steps holds the settings and _runs the matching progress by the same index. Saved material
 * values and active states outlive a play and are dropped only by Reset.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void FeedbackPlayer::Describe(Schema<FeedbackPlayer>& s) {
    s.Field("Steps", &FeedbackPlayer::Steps, "the timed steps, in order")
        .Field("PlayOnEnable", &FeedbackPlayer::PlayOnEnable, "play each time the player is enabled")
        .Field("UseRealTime", &FeedbackPlayer::UseRealTime, "run on real time (ignores the time scale)")
        .Op("Play", &FeedbackPlayer::PlayFromStart)
        .Op("Stop", &FeedbackPlayer::Stop)
        .Op("Reset", &FeedbackPlayer::Reset)
        .Op("Pause", &FeedbackPlayer::Pause)
        .Op("Resume", &FeedbackPlayer::Resume);
}

void FeedbackPlayer::OnEnable() {
    if (PlayOnEnable) Play();
}

void FeedbackPlayer::OnFrame() {
    if (!_playing || _paused) return;
    Advance(UseRealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void FeedbackPlayer::OnDisable() { Stop(); }

// Play is overloaded, so this gives Describe a single-signature member to bind.
void FeedbackPlayer::PlayFromStart() { Play(); }

void FeedbackPlayer::Play() { Start(false, Vec3Zero, 1); }

void FeedbackPlayer::Play(const Vector3& point, float intensity) { Start(true, point, intensity); }

void FeedbackPlayer::Start(bool hasPoint, const Vector3& point, float intensity) {
    // Stopping comes first so that the old play's tweens are killed and its flashes restored
    // before their handles and times are cleared below.
    Stop();
    if (!IsActiveAndEnabled()) return;
    _hasPoint = hasPoint;
    _point = point;
    _intensity = intensity;
    _runs.resize(Steps.size());  // grows once; later plays reuse it
    for (size_t i = 0; i < Steps.size(); ++i) {
        // saved and activeSaved are left alone here, so replaying without a Reset keeps the state
        // from before the first play instead of saving an already changed one.
        Run& r = _runs[i];
        r.last = 0;
        r.done = 0;
        r.restoreAt = -1;
        r.tween = {};
    }
    _elapsed = 0;
    _playing = true;
    _paused = false;
    ++_playSerial;
    // Steps with no delay run before Play returns. With no steps at all, OnFinished is raised from
    // inside this call too.
    Advance(0);
}

void FeedbackPlayer::Stop() {
    const bool was = _playing;
    _playing = false;
    _paused = false;
    if (!was) return;
    for (size_t i = 0; i < _runs.size(); ++i) {
        _runs[i].tween.Kill();
        // A flash cut short still comes back, so nothing is left mid-flash.
        if (_runs[i].restoreAt >= 0 && i < Steps.size()) Restore(i);
        _runs[i].restoreAt = -1;
    }
}

// Puts back only what SetActive and Material steps saved; whatever a Tween step changed stays as
// it is.
void FeedbackPlayer::Reset() {
    Stop();
    // Last step first: when several steps touched one target, the first one's saved state (the
    // one from before the play) is put back last and wins.
    for (size_t i = std::min(_runs.size(), Steps.size()); i-- > 0;) {
        Run& r = _runs[i];
        GameObject* target = TargetOf(Steps[i]);
        if (r.activeSaved && target) target->SetActive(r.wasActive);
        if (r.saved) Restore(i);
        // With the flags cleared, the next play saves the state it finds then.
        r.saved = r.activeSaved = false;
    }
}

void FeedbackPlayer::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    // Tweens advance outside OnFrame, so skipping Advance alone would leave them moving.
    for (Run& r : _runs) r.tween.Pause();
}

void FeedbackPlayer::Resume() {
    if (!_paused) return;
    _paused = false;
    for (Run& r : _runs) r.tween.Play();
}

// Advance reads Enabled on every pass, so a change counts from the next one; a tween already
// started keeps running. Switching a step back on mid-play catches up: with RepeatDelay 0.5, a
// last run at 1.0 and the clock at 3.0, the runs due at 1.5, 2.0, 2.5 and 3.0 happen together.
bool FeedbackPlayer::SetStepEnabled(int index, bool enabled) {
    if (index < 0 || static_cast<size_t>(index) >= Steps.size()) return false;
    Steps[static_cast<size_t>(index)].Enabled = enabled;
    return true;
}

bool FeedbackPlayer::SetStepEnabled(std::string_view label, bool enabled) {
    FeedbackStep* s = FindStep(label);
    if (s) s->Enabled = enabled;
    return s != nullptr;
}

// Returns the first match. The pointer is into Steps, so don't keep it across changes to that
// list.
FeedbackStep* FeedbackPlayer::FindStep(std::string_view label) {
    for (FeedbackStep& s : Steps)
        if (s.Label == label) return &s;
    return nullptr;
}

GameObject* FeedbackPlayer::TargetOf(const FeedbackStep& s) const {
    if (s.Target.WasSet()) return s.Target.Get();  // set but gone: nothing to act on
    return &gameObject();
}

void FeedbackPlayer::Advance(double dt) {
    _elapsed += dt;
    // A step may call Play on this player, which resets _runs and runs a nested Advance. The
    // changed serial tells this outer pass to quit.
    const uint32_t serial = _playSerial;
    for (size_t i = 0; i < Steps.size() && i < _runs.size(); ++i) {
        const FeedbackStep& s = Steps[i];
        Run& r = _runs[i];
        // Restoring comes before the Enabled test, so a step switched off mid-flash still gets its
        // value back, and before the repeats, so a new flash isn't undone at once. The small
        // tolerance absorbs rounding: ten frames of 0.1 add up to slightly under 1.
        if (r.restoreAt >= 0 && _elapsed + 1e-6 >= r.restoreAt) {
            r.restoreAt = -1;
            Restore(i);
        }
        if (!s.Enabled) continue;
        // Repeats with no delay between them run once per frame, not forever in one.
        while (s.Repeat < 0 || r.done < s.Repeat) {
            // Delay 0.5, RepeatDelay 0.2 and Repeat 3 give runs at 0.5, 0.7 and 0.9; one long
            // frame reaching 1.0 does all three.
            const double due = r.done == 0 ? s.Delay : r.last + std::max(s.RepeatDelay, 0.0f);
            if (_elapsed + 1e-6 < due || (r.done > 0 && s.RepeatDelay <= 0 && r.last >= _elapsed)) break;
            r.done++;
            // Counting from the due time rather than the current one keeps late frames from
            // pushing later repeats back.
            r.last = s.RepeatDelay > 0 ? due : _elapsed;
            if (!Execute(i) || serial != _playSerial) return;
        }
    }
    if (Finished()) {
        // Cleared before the event, so a handler can call Play and the new play stays running.
        _playing = false;
        OnFinished.Raise();
    }
}

// An endless step (negative Repeat) keeps the play going while it is enabled, as does a pending
// restore or a live tween.
bool FeedbackPlayer::Finished() const {
    for (size_t i = 0; i < Steps.size() && i < _runs.size(); ++i) {
        const FeedbackStep& s = Steps[i];
        const Run& r = _runs[i];
        if (r.restoreAt >= 0 || r.tween.IsActive()) return false;
        if (s.Enabled && (s.Repeat < 0 || r.done < s.Repeat)) return false;
    }
    return true;
}

// Needs an index valid in both lists and a value already saved in before; a float sits in its x. A
// missing target or renderer is skipped.
void FeedbackPlayer::Restore(size_t i) {
    const FeedbackStep& s = Steps[i];
    GameObject* target = TargetOf(s);
    Renderer* rend = target ? target->GetComponent<Renderer>() : nullptr;
    if (!rend) return;
    const Vector4& v = _runs[i].before;
    if (s.IsColor()) rend->GetMaterial()->SetColor(s.Property, Color{v.x, v.y, v.z, v.w});
    else rend->GetMaterial()->SetFloat(s.Property, v.x);
}

// Returns false when the play must not go on. A step whose target or component is missing is
// skipped and still counts as run.
bool FeedbackPlayer::Execute(size_t i) {
    const FeedbackStep& s = Steps[i];
    Run& r = _runs[i];
    GameObject* target = TargetOf(s);
    switch (s.Kind) {
        case FeedbackKind::Sound: {
            // A source that was set but is gone yields no sound; the player's own AudioSource is
            // used only when none was set.
            AudioSource* src = s.Source.WasSet() ? s.Source.Get() : GetComponent<AudioSource>();
            if (!src) break;
            const auto& clip = s.Clip ? s.Clip : src->clip;
            if (clip) src->PlayOneShot(clip, s.Volume * _intensity);
            break;
        }
        case FeedbackKind::Particles: {
            ParticleSystem* ps = s.Particles.WasSet() ? s.Particles.Get() : GetComponentInChildren<ParticleSystem>();
            if (!ps) break;
            if (_hasPoint && s.AtPoint) ps->transform().SetPosition(_point);
            // Intensity scales the count, with at least one particle: a Burst of 10 at 0.25 emits
            // 3, and at 0.01 emits 1.
            if (s.Burst > 0) ps->Emit(std::max(1, static_cast<int>(std::lround(static_cast<float>(s.Burst) * _intensity))));
            else ps->Play();
            break;
        }
        case FeedbackKind::Tween: {
            if (!target) break;
            Transform* t = &target->transform();
            const Vector3 to(s.To);
            Tween tw;
            switch (s.Tween) {
                case FeedbackTween::Move: tw = Tweens::Move(t, to, s.Duration); break;
                case FeedbackTween::LocalMove: tw = Tweens::LocalMove(t, to, s.Duration); break;
                case FeedbackTween::Scale:
                    // A single given number applies to all axes, so 2 means (2, 2, 2) and not (2,
                    // 0, 0).
                    tw = Tweens::Scale(t, s.ToCount == 1 ? Vector3(s.To.x) : to, s.Duration);
                    break;
                case FeedbackTween::Rotate: tw = Tweens::Rotate(t, to, s.Duration, RotateMode::FastBeyond360); break;
                case FeedbackTween::LocalRotate:
                    tw = Tweens::LocalRotate(t, to, s.Duration, RotateMode::FastBeyond360);
                    break;
                case FeedbackTween::RotateBy: tw = Tweens::LocalRotate(t, to, s.Duration, RotateMode::LocalAxisAdd); break;
                case FeedbackTween::MaterialColor:
                    if (auto* rend = target->GetComponent<Renderer>())
                        tw = Tweens::MaterialColor(rend, s.Property, Color{s.To.x, s.To.y, s.To.z, s.To.w}, s.Duration);
                    break;
                case FeedbackTween::MaterialFloat:
                    if (auto* rend = target->GetComponent<Renderer>())
                        tw = Tweens::MaterialFloat(rend, s.Property, s.To.x, s.Duration);
                    break;
                case FeedbackTween::Fade:
                    if (auto* g = target->GetComponent<ui::CanvasGroup>()) tw = Tweens::Fade(g, s.To.x, s.Duration);
                    else if (auto* gr = target->GetComponent<ui::Graphic>()) tw = Tweens::Fade(gr, s.To.x, s.Duration);
                    break;
                case FeedbackTween::Fill:
                    if (auto* img = target->GetComponent<ui::Image>()) tw = Tweens::Fill(img, s.To.x, s.Duration);
                    break;
                case FeedbackTween::AnchorPos:
                    if (auto* rt = target->GetComponent<ui::RectTransform>())
                        tw = Tweens::AnchorPos(rt, Vector2(s.To), s.Duration);
                    break;
                default: break;
            }
            // The tween follows the same clock as the step times, so both slow down or ignore the
            // time scale together.
            tw.SetEase(s.EaseType)
                .SetLoops(s.Loops, s.Yoyo ? LoopType::Yoyo : LoopType::Restart)
                .SetRelative(s.Relative)
                .SetUpdate(UseRealTime ? TweenTime::Real : TweenTime::Game);
            r.tween = tw;
            break;
        }
        case FeedbackKind::SetActive:
            if (!target) break;
            // Only the first run since a Reset saves the state; a repeat would otherwise record
            // the value this step itself set.
            if (!r.activeSaved) {
                r.wasActive = target->ActiveSelf();
                r.activeSaved = true;
            }
            target->SetActive(s.Active);
            break;
        case FeedbackKind::Material: {
            Renderer* rend = target ? target->GetComponent<Renderer>() : nullptr;
            if (!rend) break;
            Material* m = rend->GetMaterial();
            // The value before the first run is what a flash and Reset come back to.
            if (!r.saved) {
                if (s.IsColor()) {
                    Color c = m->GetColor(s.Property);
                    r.before = Vector4(c.r, c.g, c.b, c.a);
                } else {
                    r.before = Vector4(m->GetFloat(s.Property), 0, 0, 0);
                }
                r.saved = true;
            }
            if (s.Duration > 0) {
                r.tween = s.IsColor() ? Tweens::MaterialColor(rend, s.Property, Color{s.To.x, s.To.y, s.To.z, s.To.w},
                                                              s.Duration)
                                      : Tweens::MaterialFloat(rend, s.Property, s.To.x, s.Duration);
                r.tween.SetEase(s.EaseType).SetUpdate(UseRealTime ? TweenTime::Real : TweenTime::Game);
            } else if (s.IsColor()) {
                m->SetColor(s.Property, Color{s.To.x, s.To.y, s.To.z, s.To.w});
            } else {
                m->SetFloat(s.Property, s.To.x);
            }
            // Hold counts from the end of the fade: started at 1.0 with Duration 0.1 and Hold 0.2,
            // the old value returns at 1.3. Without Hold the new value stays until Reset.
            if (s.Hold > 0) r.restoreAt = _elapsed + s.Duration + s.Hold;
            break;
        }
        case FeedbackKind::Destroy:
            if (target) World::Get().Destroy(target);
            break;
        case FeedbackKind::Event: s.Calls.Invoke(); break;
        default: break;
    }
    // The step may have destroyed or switched off this player.
    return Alive() && IsActiveAndEnabled() && _playing;
}

}  // namespace eng
