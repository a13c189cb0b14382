#pragma once
// Makes and runs every tween. Each tween moves one value of a target (a transform's position,
// scale or rotation, a renderer's material property, a UI value, or a value reached through a
// setter) from its value at the start, after the delay, to an end value with an ease, and may
// loop. Tweens advance once per frame, after the per-frame steps, on game or real time.
// A tween whose target (or owner) is destroyed dies quietly, without its completion. Records are
// reused, so after Reserve a steady stream of tweens allocates nothing (setters that capture
// more than two pointers do).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {

class Transform;
class Renderer;
namespace ui {
class Graphic;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace ui

// Fast: the shortest way to the end rotation. FastBeyond360: the Euler angles run from the start
// angles to the given ones, so 0 to 720 is two full turns. LocalAxisAdd: the angles are added to
// the start rotation in its own frame, any number of turns.
enum class RotateMode : unsigned char { Fast, FastBeyond360, LocalAxisAdd };

class Tweens {
public:
    // Transforms (world or local space).
    static Tween Move(Transform* t, const Vector3& to, float duration);
    static Tween LocalMove(Transform* t, const Vector3& to, float duration);
    static Tween Scale(Transform* t, const Vector3& to, float duration);  // local scale; UI scale too
    static Tween Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to), duration); }
    static Tween Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform* t, const Quaternion& to, float duration);

    // A renderer's own material copy, by property name.
    static Tween MaterialColor(Renderer* r, std::string_view property, const Color& to, float duration);
    static Tween MaterialFloat(Renderer* r, std::string_view property, float to, float duration);

    // UI values.
    static Tween GraphicColor(ui::Graphic* g, const Color& to, float duration);
    static Tween Fade(ui::Graphic* g, float alpha, float duration);
    static Tween Fade(ui::CanvasGroup* g, float alpha, float duration);
    static Tween Fill(ui::Image* image, float amount, float duration);
    static Tween AnchorPos(ui::RectTransform* r, const Vector2& to, float duration);

    // Plain values. `owner` (optional) ties the tween's life to an object.
    static Tween To(float& value, float to, float duration, const Object* owner = nullptr);
    template <class F>
    static Tween Float(const Object* owner, float from, float to, float duration, F&& set) {
        Record& r = Make(Property::Setter, owner, duration);
        r.from = r.start = Vector4(from, 0, 0, 0);
        r.hasFrom = true;
        r.to = Vector4(to, 0, 0, 0);
        r.set = [s = std::forward<F>(set)](const Vector4& v) { s(v.x); };
        return HandleOf(r);
    }
    template <class F>
    static Tween Vector(const Object* owner, const Vector3& from, const Vector3& to, float duration, F&& set) {
        Record& r = Make(Property::Setter, owner, duration);
        r.from = r.start = Vector4(from, 0);
        r.hasFrom = true;
        r.to = Vector4(to, 0);
        r.set = [s = std::forward<F>(set)](const Vector4& v) { s(Vector3(v)); };
        return HandleOf(r);
    }
    template <class F>
    static Tween ColorValue(const Object* owner, const Color& from, const Color& to, float duration, F&& set) {
        Record& r = Make(Property::Setter, owner, duration);
        r.from = r.start = Vector4(from.r, from.g, from.b, from.a);
        r.hasFrom = true;
        r.to = Vector4(to.r, to.g, to.b, to.a);
        r.set = [s = std::forward<F>(set)](const Vector4& v) { s(Color{v.x, v.y, v.z, v.w}); };
        return HandleOf(r);
    }

    // Kills every tween of a target (an object also kills those of its components); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    static int ActiveCount();
    static int CountOf(const Object* target);
    // Room for this many tweens at once, made now.
    static void Reserve(size_t count);

    // One frame: game-time tweens move by gameDelta, real-time ones by realDelta.
    static void Update(float gameDelta, float realDelta);
    static void Clear();

private:
    friend class Tween;
    enum class Property : unsigned char {
        Setter, FloatRef, Position, LocalPosition, LocalScale, Rotation, LocalRotation,
        MaterialColor, MaterialFloat, GraphicColor, GraphicAlpha, GroupAlpha, ImageFill, AnchoredPosition
    };
    struct Record {
        uint32_t generation = 1;
        bool used = false;
        bool started = false;
        bool paused = false;
        bool relative = false;
        bool hasFrom = false;
        bool hasOwner = false;
        bool quatEnd = false;  // Rotate to a quaternion: qEnd holds it
        uint64_t createdFrame = 0;
        Property property = Property::Setter;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        TweenTime time = TweenTime::Game;
        RotateMode rotateMode = RotateMode::Fast;
        int loops = 1;
        int loopsDone = 0;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        Ref<Object> target;
        float* value = nullptr;
        std::string name;  // material property
        Vector4 from{0}, to{0}, start{0}, end{0};
        Quaternion qStart = Quat(0, 0, 0, 1), qEnd = Quat(0, 0, 0, 1);
        std::function<void(const Vector4&)> set;
        std::function<void()> onComplete;
    };
    static std::vector<Record>& Records();
    static Record& Make(Property p, const Object* target, float duration);
    static Tween HandleOf(const Record& r);
    static Record* Find(uint32_t index, uint32_t generation);
    static void Begin(Record& r);
    static void Apply(Record& r, float progress);
    static Vector4 Read(Record& r);
    static bool TargetGone(const Record& r);
    static void Finish(uint32_t index, bool complete);
    static void Free(Record& r);
};

}  // namespace eng
