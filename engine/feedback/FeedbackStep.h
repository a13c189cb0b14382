#pragma once
// One timed step of a feedback player, as a scene or template file writes it:
//   {"Kind": "Sound", "Delay": 0, "Source": {"ref": "gun"}, "Clip": {"asset": "sounds/shot.json"}, "Volume": 0.8}
//   {"Kind": "Particles", "Particles": {"ref": "sparks", "component": "ParticleSystem"}, "Burst": 20}
//   {"Kind": "Tween", "Tween": "Scale", "Target": {"ref": "body"}, "To": [1.2, 1.2, 1.2], "Duration": 0.1,
//    "Ease": "OutBack", "Loops": 2, "Yoyo": true}
//   {"Kind": "SetActive", "Target": {"ref": "muzzleFlash"}, "Active": true}
//   {"Kind": "Material", "Target": {"ref": "body"}, "Property": "_BaseColor", "To": [1, 0, 0], "Hold": 0.05,
//    "Repeat": -1, "RepeatDelay": 0.2}
//   {"Kind": "Destroy", "Target": {"ref": "corpse"}, "Delay": 2}
//   {"Kind": "Event", "Calls": [{"target": {"ref": "door"}, "op": "Open"}]}
// Every step also takes "Label", "Enabled", "Delay" (seconds after the play starts), "Repeat"
// (runs; -1 until the player stops) and "RepeatDelay". A missing Target is the player's own object.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Serde.h"
#include "engine/tween/Tween.h"

namespace eng {

class AudioSource;
class ParticleSystem;

enum class FeedbackKind : unsigned char { Sound, Particles, Tween, SetActive, Material, Destroy, Event, Count };
enum class FeedbackTween : unsigned char {
    Move, LocalMove, Scale, Rotate, LocalRotate, RotateBy, MaterialColor, MaterialFloat, Fade, Fill, AnchorPos, Count
};

struct FeedbackStep {
    // Settings
    std::string Label;
    FeedbackKind Kind = FeedbackKind::Sound;
    bool Enabled = true;
    float Delay = 0;
    int Repeat = 1;
    float RepeatDelay = 0;
    Ref<GameObject> Target;
    // Sound: the source (or the player's own) plays the clip (or its own) once, volume × intensity.
    Ref<AudioSource> Source;
    std::shared_ptr<AudioClip> Clip;
    float Volume = 1;
    // Particles: played, or a burst of Burst × intensity particles; at the play point when given.
    Ref<ParticleSystem> Particles;
    int Burst = 0;
    bool AtPoint = true;
    // Tween and Material: the end value (a number, or 2 to 4 numbers; colours default alpha 1).
    FeedbackTween Tween = FeedbackTween::Scale;
    std::string Property;  // material property
    Vector4 To{0, 0, 0, 0};
    int ToCount = 1;  // numbers given in To
    float Duration = 0;
    Ease EaseType = Ease::OutQuad;
    int Loops = 1;
    bool Yoyo = false;
    bool Relative = false;
    float Hold = 0;  // Material: seconds until the value before comes back (a flash); 0 keeps it
    // SetActive
    bool Active = true;
    // Event
    SceneEvent Calls;

    bool IsColor() const { return ToCount >= 3; }
};

const char* FeedbackKindName(FeedbackKind k);

template <>
struct Serde<FeedbackStep> {
    static void Read(const Json& j, FeedbackStep& m, LoadContext& ctx);
    static Json Write(const FeedbackStep& m, SaveContext& ctx);
    static void Copy(const FeedbackStep& s, FeedbackStep& d, CopyContext& ctx);
};

}  // namespace eng
