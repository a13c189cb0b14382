#pragma once
// A handle to one running tween. Handles are weak: once the tween completes or is killed (its
// target destroyed, Tweens::Kill of its target) every call on them does nothing and IsActive() is
// false. A routine may wait for it: `co_await tween;` resumes after the frame it ended in.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType : unsigned char { Restart, Yoyo, Incremental };
// Game time stands still while the time scale is 0; real time does not.
enum class TweenTime : unsigned char { Game, Real };

class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused
    float Elapsed() const;   // seconds into the current loop (the delay not counted)
    int CompletedLoops() const;

    // Set-up, usually chained right after the tween is made.
    Tween& SetEase(Ease e);
    Tween& SetEase(std::string_view name);  // an unknown name logs an error and keeps the ease
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetUpdate(TweenTime time);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Starts from this value instead of the one the target has when the tween starts.
    Tween& From(float v);
    Tween& From(const Vector2& v);
    Tween& From(const Vector3& v);
    Tween& From(const Color& c);
    Tween& OnComplete(std::function<void()> fn);

    void Pause();
    void Play();
    // Ends it now; with complete, the target takes its end value and the completion runs.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // What a routine waiting on the tween checks.
    bool RoutineDone() const { return !IsActive(); }

private:
    friend class Tweens;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace eng
