#pragma once
// Plays an ordered list of timed steps (sounds, particles, tweens, set-active, material values and
// flashes, destroying an object, scene event lists): the juice of every weapon, explosion, bot and
// loot box. Steps at a delay of 0 run inside Play; the rest as the player's clock reaches them
// (game time, or real time with UseRealTime). Play at a point moves particle steps there;
// the intensity scales sound volumes and particle bursts. A play while playing starts over.
// Stop ends the timeline and kills the tweens it started; Reset also puts back what its
// set-active and material steps changed. Disabling the player (its object deactivated, returned
// to a pool, destroyed) stops it; a step that destroys the player's own object ends the play there.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/feedback/FeedbackStep.h"
#include "engine/tween/Tween.h"

namespace eng {

class FeedbackPlayer : public Component {
    ENG_COMPONENT(FeedbackPlayer, Component)
public:
    static void Describe(Schema<FeedbackPlayer>& s);

    // Settings
    std::vector<FeedbackStep> Steps;
    bool PlayOnEnable = false;
    bool UseRealTime = false;

    void Play();
    void Play(const Vector3& point, float intensity = 1);
    void Stop();
    void Reset();
    void Pause();
    void Resume();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    float Elapsed() const { return static_cast<float>(_elapsed); }

    // Steps by index or label; false when there is no such step.
    bool SetStepEnabled(int index, bool enabled);
    bool SetStepEnabled(std::string_view label, bool enabled);
    FeedbackStep* FindStep(std::string_view label);

    // Raised when a play has run all its steps (not on Stop).
    Event<> OnFinished;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    struct Run {
        double last = 0;  // when it last ran; the next run is RepeatDelay after, read each frame
        int done = 0;
        double restoreAt = -1;  // a material flash's end
        Vector4 before{0};      // the value a material step found, for a flash and Reset
        bool saved = false;
        bool wasActive = false;  // what a set-active step found, for Reset
        bool activeSaved = false;
        Tween tween;
    };
    void PlayFromStart();  // the operation scene events name
    void Start(bool hasPoint, const Vector3& point, float intensity);
    void Advance(double dt);
    bool Execute(size_t i);  // false when the play ended inside the step
    void Restore(size_t i);
    bool Finished() const;
    GameObject* TargetOf(const FeedbackStep& s) const;

    std::vector<Run> _runs;
    double _elapsed = 0;
    Vector3 _point{0, 0, 0};
    float _intensity = 1;
    bool _hasPoint = false;
    bool _playing = false;
    bool _paused = false;
    uint32_t _playSerial = 0;  // tells a play started inside a step from the one that ran it
};

}  // namespace eng
