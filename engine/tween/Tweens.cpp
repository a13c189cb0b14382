/*
 * Stores running tweens in pooled records and moves their targets each frame. A making function
 * fills a record with the target, property and end value and returns a handle of index and
 * generation, through which the set-up calls reach the record. Update waits out the delay, lets
 * Begin fix the start and end values, then advances time and passes the eased progress to Apply.
 * Finish ends a tween, optionally at its end value, and frees the record before running the
 * completion. Setters and completions may make new tweens, so record references must be fetched
 * again after them.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Bookkeeping beside the records: the free slots, taken from the back, and the number in use.
struct Store {
    std::vector<uint32_t> freeList;
    int active = 0;
    uint32_t nextGeneration = 1;  // never reused, so a handle from before a Clear stays dead
};
Store& S() {
    static Store s;
    return s;
}
// Values travel as a Vector4 whatever the property, so one interpolation serves them all; single
// floats use x.
Vector4 V4(const Vector3& v) { return Vector4(v, 0); }
Vector4 V4(const Vector2& v) { return Vector4(v, 0, 0); }
Vector4 V4(const Color& c) { return Vector4(c.r, c.g, c.b, c.a); }
Color ToColor(const Vector4& v) { return Color{v.x, v.y, v.z, v.w}; }
}  // namespace

// Records live in one vector that only grows; indexes stay valid, references do not across Make.
std::vector<Tweens::Record>& Tweens::Records() {
    static std::vector<Record> r;
    return r;
}

// ---- handle ----

bool Tween::IsActive() const {
    // A destroyed target makes the tween inactive at once, even before Update has freed its
    // record.
    auto* r = Tweens::Find(_index, _generation);
    return r && !Tweens::TargetGone(*r);
}
// IsActive comes first because it guarantees that Find does not return null.
bool Tween::IsPlaying() const { return IsActive() && !Tweens::Find(_index, _generation)->paused; }
float Tween::Elapsed() const {
    auto* r = Tweens::Find(_index, _generation);
    return r ? r->elapsed : 0.0f;
}
int Tween::CompletedLoops() const {
    auto* r = Tweens::Find(_index, _generation);
    return r ? r->loopsDone : 0;
}
Tween& Tween::SetEase(Ease e) {
    if (auto* r = Tweens::Find(_index, _generation)) r->ease = e;
    return *this;
}
Tween& Tween::SetEase(std::string_view name) {
    Ease e;
    if (!EaseFromName(name, e)) {
        Log::Error("Tween: unknown ease '{}'", name);
        return *this;
    }
    return SetEase(e);
}
Tween& Tween::SetDelay(float seconds) {
    // The delay is used only until the tween starts; setting it later has no effect.
    if (auto* r = Tweens::Find(_index, _generation)) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = Tweens::Find(_index, _generation)) {
        // Any negative count becomes -1 (forever), and 0 is taken as a single run.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(TweenTime time) {
    if (auto* r = Tweens::Find(_index, _generation)) r->time = time;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Begin reads this once, so it must be set before the tween starts. The same goes for the From
    // overloads.
    if (auto* r = Tweens::Find(_index, _generation)) r->relative = relative;
    return *this;
}
Tween& Tween::From(float v) {
    if (auto* r = Tweens::Find(_index, _generation)) {
        r->from = Vector4(v, 0, 0, 0);
        r->hasFrom = true;
    }
    return *this;
}
Tween& Tween::From(const Vector2& v) {
    if (auto* r = Tweens::Find(_index, _generation)) {
        // Only x and y are replaced; z and w keep what the record already held.
        r->from = Vector4(v, r->from.z, r->from.w);
        r->hasFrom = true;
    }
    return *this;
}
Tween& Tween::From(const Vector3& v) {
    if (auto* r = Tweens::Find(_index, _generation)) {
        r->from = Vector4(v, r->from.w);
        r->hasFrom = true;
    }
    return *this;
}
Tween& Tween::From(const Color& c) {
    if (auto* r = Tweens::Find(_index, _generation)) {
        r->from = V4(c);
        r->hasFrom = true;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // Replaces any earlier callback. It runs only on completion, not on a plain Kill.
    if (auto* r = Tweens::Find(_index, _generation)) r->onComplete = std::move(fn);
    return *this;
}
void Tween::Pause() {
    if (auto* r = Tweens::Find(_index, _generation)) r->paused = true;
}
void Tween::Play() {
    if (auto* r = Tweens::Find(_index, _generation)) r->paused = false;
}
void Tween::Kill(bool complete) {
    // The lookup makes a second Kill, or one through an old handle, harmless to a tween that has
    // since taken the slot.
    if (Tweens::Find(_index, _generation)) Tweens::Finish(_index, complete);
}

// ---- store ----

Tweens::Record* Tweens::Find(uint32_t index, uint32_t generation) {
    auto& v = Records();
    if (index >= v.size()) return nullptr;
    Record& r = v[index];
    return r.used && r.generation == generation ? &r : nullptr;
}

// The index comes from pointer arithmetic, so the record must be an element of Records(), not a
// copy.
Tween Tweens::HandleOf(const Record& r) {
    return Tween(static_cast<uint32_t>(&r - Records().data()), r.generation);
}

void Tweens::Reserve(size_t count) {
    auto& v = Records();
    if (v.size() >= count) return;
    size_t old = v.size();
    v.resize(count);
    auto& f = S().freeList;
    f.reserve(count);
    // Pushed from the highest index down, so the lowest is at the back and goes out first: growing
    // from 0 to 64 pushes 63 to 0, and Make then takes 0. Testing before the decrement also ends
    // the loop correctly when old is 0.
    for (size_t i = count; i-- > old;) f.push_back(static_cast<uint32_t>(i));
}

// Takes a free slot and gives it a fresh identity. The returned reference holds only until the
// next growth of the records.
Tweens::Record& Tweens::Make(Property p, const Object* target, float duration) {
    auto& f = S().freeList;
    // Capacity starts at 64 and doubles when the slots run out, unless Reserve set another size.
    if (f.empty()) Reserve(Records().empty() ? 64 : Records().size() * 2);
    uint32_t i = f.back();
    f.pop_back();
    Record& r = Records()[i];
    // Clears whatever the slot's last tween left behind; the new generation then cuts off its
    // handles.
    r = Record{};
    r.generation = S().nextGeneration++;
    r.createdFrame = Time::FrameCount();
    r.used = true;
    r.property = p;
    r.duration = duration > 0 ? duration : 0;
    r.target.Reset(const_cast<Object*>(target));
    // Tells a tween made without a target from one whose target has been destroyed, as both hold
    // null.
    r.hasOwner = target != nullptr;
    S().active++;
    return r;
}

// Empties the callbacks as well, so that objects they captured are not kept alive by an idle slot.
void Tweens::Free(Record& r) {
    r.used = false;
    r.target.Reset(nullptr);
    r.value = nullptr;
    r.set = nullptr;
    r.onComplete = nullptr;
    S().freeList.push_back(static_cast<uint32_t>(&r - Records().data()));
    S().active--;
}

bool Tweens::TargetGone(const Record& r) { return r.hasOwner && !r.target.Get(); }

// Fetches the property's present value. The casts are unchecked and rely on each making function
// pairing a property with the right target type, and the target must still be alive.
Vector4 Tweens::Read(Record& r) {
    Object* o = r.target.Get();
    switch (r.property) {
        // A setter has nothing to read back, so its start is the stored from value whether or not
        // From was called.
        case Property::Setter: return r.from;
        case Property::FloatRef: return Vector4(*r.value, 0, 0, 0);
        case Property::Position: return V4(static_cast<Transform*>(o)->Position());
        case Property::LocalPosition: return V4(static_cast<Transform*>(o)->LocalPosition());
        case Property::LocalScale: return V4(static_cast<Transform*>(o)->LocalScale());
        case Property::Rotation: return V4(static_cast<Transform*>(o)->EulerAnglesWorld());
        case Property::LocalRotation: return V4(static_cast<Transform*>(o)->LocalEulerAngles());
        case Property::MaterialColor: return V4(static_cast<Renderer*>(o)->GetMaterial()->GetColor(r.name));
        case Property::MaterialFloat:
            return Vector4(static_cast<Renderer*>(o)->GetMaterial()->GetFloat(r.name), 0, 0, 0);
        case Property::GraphicColor: return V4(static_cast<ui::Graphic*>(o)->color);
        case Property::GraphicAlpha: return Vector4(static_cast<ui::Graphic*>(o)->color.a, 0, 0, 0);
        case Property::GroupAlpha: return Vector4(static_cast<ui::CanvasGroup*>(o)->alpha, 0, 0, 0);
        case Property::ImageFill: return Vector4(static_cast<ui::Image*>(o)->fillAmount(), 0, 0, 0);
        case Property::AnchoredPosition: return V4(static_cast<ui::RectTransform*>(o)->anchoredPosition());
    }
    return Vector4(0);
}

// Fixes both ends of the tween, once, when the delay is over or when it is completed early.
// Reading the start this late makes the tween leave from where the target is then, not where it
// was when the tween was made.
void Tweens::Begin(Record& r) {
    r.started = true;
    const bool rotation = r.property == Property::Rotation || r.property == Property::LocalRotation;
    if (rotation) {
        auto* t = static_cast<Transform*>(r.target.Get());
        r.qStart = r.property == Property::Rotation ? t->Rotation() : t->LocalRotation();
        if (r.hasFrom) r.qStart = Euler(Vector3(r.from));
        // Kept as angles too, because FastBeyond360 interpolates the numbers themselves.
        r.start = r.hasFrom ? r.from : V4(EulerAngles(r.qStart));
        switch (r.rotateMode) {
            case RotateMode::Fast:
                // Fast turns between two quaternions. A goal given as a quaternion is already in
                // qEnd and must not be rebuilt from the angles in r.to.
                if (r.relative) r.qEnd = r.qStart * Euler(Vector3(r.to));
                else if (!r.quatEnd) r.qEnd = Euler(Vector3(r.to));
                break;
            // Angles stay plain numbers here, so going from 0 to 720 makes two full turns, which a
            // quaternion end could not express.
            case RotateMode::FastBeyond360: r.end = r.relative ? r.start + r.to : r.to; break;
            // The end is the whole added turn; Apply scales it by the progress and multiplies it
            // onto the starting rotation.
            case RotateMode::LocalAxisAdd: r.end = r.to; break;
        }
        return;
    }
    r.start = r.hasFrom ? r.from : Read(r);
    r.end = r.relative ? r.start + r.to : r.to;
}

// Writes the value for eased progress e. It is not clamped, so overshooting curves pass the end:
// from 2 to 10 with e = 1.1 gives 10.8.
void Tweens::Apply(Record& r, float e) {
    Object* o = r.target.Get();
    const Vector4 v = r.start + (r.end - r.start) * e;
    switch (r.property) {
        case Property::Setter:
            if (r.set) r.set(v);
            break;
        // Writes through a raw pointer, so the float must live as long as the tween.
        case Property::FloatRef: *r.value = v.x; break;
        case Property::Position: static_cast<Transform*>(o)->SetPosition(Vector3(v)); break;
        case Property::LocalPosition: static_cast<Transform*>(o)->SetLocalPosition(Vector3(v)); break;
        case Property::LocalScale: static_cast<Transform*>(o)->SetLocalScale(Vector3(v)); break;
        case Property::Rotation:
        case Property::LocalRotation: {
            Quaternion q;
            switch (r.rotateMode) {
                case RotateMode::Fast: q = Slerp(r.qStart, r.qEnd, e); break;
                case RotateMode::FastBeyond360: q = Euler(Vector3(v)); break;
                case RotateMode::LocalAxisAdd: q = r.qStart * Euler(Vector3(r.end) * e); break;
            }
            auto* t = static_cast<Transform*>(o);
            if (r.property == Property::Rotation) t->SetRotation(q);
            else t->SetLocalRotation(q);
            break;
        }
        case Property::MaterialColor: static_cast<Renderer*>(o)->GetMaterial()->SetColor(r.name, ToColor(v)); break;
        case Property::MaterialFloat: static_cast<Renderer*>(o)->GetMaterial()->SetFloat(r.name, v.x); break;
        case Property::GraphicColor: static_cast<ui::Graphic*>(o)->color = ToColor(v); break;
        case Property::GraphicAlpha: static_cast<ui::Graphic*>(o)->color.a = v.x; break;
        case Property::GroupAlpha: static_cast<ui::CanvasGroup*>(o)->alpha = v.x; break;
        case Property::ImageFill: static_cast<ui::Image*>(o)->SetFillAmount(v.x); break;
        case Property::AnchoredPosition:
            static_cast<ui::RectTransform*>(o)->SetAnchoredPosition(Vector2(v));
            break;
    }
}

namespace {
// A tween of no length counts as fully done, which also avoids dividing by zero.
float Progress(float elapsed, float duration) { return duration > 0 ? elapsed / duration : 1.0f; }
}  // namespace

// Ends the tween in this slot, which must be in use. Without complete, the target stays as it is
// and the callback is dropped.
void Tweens::Finish(uint32_t index, bool complete) {
    if (Record& r = Records()[index]; complete && !TargetGone(r)) {
        // Completing during the delay still needs the start and end values, so they are fixed
        // here.
        if (!r.started) Begin(r);
        // The last loop's end: a yoyo with an even count ends where it began.
        bool back = r.loopType == LoopType::Yoyo && ((r.loops > 0 ? r.loops - 1 : r.loopsDone) % 2 == 1);
        // Easing is skipped because every curve maps 0 to 0 and 1 to 1. With 2 yoyo loops, (2 - 1)
        // % 2 = 1 lands on the start; an endless yoyo uses the loop it is in.
        Apply(r, back ? 0.0f : 1.0f);
    }
    Record& r = Records()[index];  // a setter may have made tweens and moved the records
    std::function<void()> done;
    // Moved out first, since Free clears the record's own copy.
    if (complete) done = std::move(r.onComplete);
    Free(r);
    if (done) done();  // may make tweens; the record is free already
}

// Advances the tweens that were in the store when the call began. The count is taken once, and the
// record pointer is fetched anew each turn because callbacks can grow the vector.
void Tweens::Update(float gameDelta, float realDelta) {
    const uint64_t frame = Time::FrameCount();
    const size_t n = Records().size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = &Records()[i];
        if (!r->used || r->paused) continue;
        // Checked before anything is read or written, so a destroyed target is never touched; its
        // completion does not run.
        if (TargetGone(*r)) {
            Free(*r);
            continue;
        }
        float dt = r->time == TweenTime::Game ? gameDelta : realDelta;
        // Also covers a tween made by a callback during this pass that lands in a slot still to be
        // visited.
        if (r->createdFrame == frame) continue;  // made during this frame: its time starts now
        if (!r->started) {
            if (r->delay > dt) {
                r->delay -= dt;
                continue;
            }
            // What is left of the frame after the delay goes into the tween: a delay of 0.03 at
            // 0.02 per frame leaves 0.01 after one frame and starts the next with 0.01 elapsed.
            dt -= r->delay;
            r->delay = 0;
            Begin(*r);
        }
        r->elapsed += dt;
        // One long frame can finish several loops: 1.2 seconds over a 0.5 second loop counts two
        // and carries 0.2 into the third.
        while (r->elapsed >= r->duration) {
            r->loopsDone++;
            if (r->loops > 0 && r->loopsDone >= r->loops) {
                // Steps back so that a setter called by Finish sees the last loop at its full
                // length rather than one loop too many.
                r->loopsDone--;
                r->elapsed = r->duration;
                Finish(static_cast<uint32_t>(i), true);
                r = nullptr;
                break;
            }
            if (r->duration <= 0) {  // a looping tween of no length would spin forever
                // Such a tween gets through one loop per frame, so 3 loops take three frames.
                r->elapsed = 0;
                break;
            }
            r->elapsed -= r->duration;
            if (r->loopType == LoopType::Incremental) {
                // Moves both ends on by the distance covered: 0 to 2 is followed by 2 to 4, then 4
                // to 6.
                const Vector4 d = r->end - r->start;
                r->start += d;
                r->end += d;
            }
        }
        // The tween finished above and its slot may already belong to another.
        if (!r) continue;
        float p = Progress(r->elapsed, r->duration);
        // Odd loops run backwards. Mirroring before the easing retraces the same curve: a quarter
        // into the way back is evaluated at 0.75.
        if (r->loopType == LoopType::Yoyo && r->loopsDone % 2 == 1) p = 1 - p;
        Apply(*r, Evaluate(r->ease, p));
    }
}

// ---- making ----

Tween Tweens::Move(Transform* t, const Vector3& to, float duration) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::Position, t, duration);
    r.to = V4(to);
    return HandleOf(r);
}
Tween Tweens::LocalMove(Transform* t, const Vector3& to, float duration) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::LocalPosition, t, duration);
    r.to = V4(to);
    return HandleOf(r);
}
Tween Tweens::Scale(Transform* t, const Vector3& to, float duration) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::LocalScale, t, duration);
    r.to = V4(to);
    return HandleOf(r);
}
Tween Tweens::Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::Rotation, t, duration);
    r.to = V4(euler);
    r.rotateMode = mode;
    return HandleOf(r);
}
Tween Tweens::LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::LocalRotation, t, duration);
    r.to = V4(euler);
    r.rotateMode = mode;
    return HandleOf(r);
}
Tween Tweens::Rotate(Transform* t, const Quaternion& to, float duration) {
    if (!IsAlive(t)) return {};
    Record& r = Make(Property::Rotation, t, duration);
    r.qEnd = to;
    // Marks qEnd as the goal, so Begin keeps it instead of deriving one from angles.
    r.quatEnd = true;
    return HandleOf(r);
}
Tween Tweens::MaterialColor(Renderer* rend, std::string_view property, const Color& to, float duration) {
    if (!IsAlive(rend)) return {};
    Record& r = Make(Property::MaterialColor, rend, duration);
    // Begin and Apply look the property up by this name on the renderer's material.
    r.name = property;
    r.to = V4(to);
    return HandleOf(r);
}
Tween Tweens::MaterialFloat(Renderer* rend, std::string_view property, float to, float duration) {
    if (!IsAlive(rend)) return {};
    Record& r = Make(Property::MaterialFloat, rend, duration);
    r.name = property;
    r.to = Vector4(to, 0, 0, 0);
    return HandleOf(r);
}
Tween Tweens::GraphicColor(ui::Graphic* g, const Color& to, float duration) {
    if (!IsAlive(g)) return {};
    Record& r = Make(Property::GraphicColor, g, duration);
    r.to = V4(to);
    return HandleOf(r);
}
Tween Tweens::Fade(ui::Graphic* g, float alpha, float duration) {
    if (!IsAlive(g)) return {};
    Record& r = Make(Property::GraphicAlpha, g, duration);
    r.to = Vector4(alpha, 0, 0, 0);
    return HandleOf(r);
}
Tween Tweens::Fade(ui::CanvasGroup* g, float alpha, float duration) {
    if (!IsAlive(g)) return {};
    Record& r = Make(Property::GroupAlpha, g, duration);
    r.to = Vector4(alpha, 0, 0, 0);
    return HandleOf(r);
}
Tween Tweens::Fill(ui::Image* image, float amount, float duration) {
    if (!IsAlive(image)) return {};
    Record& r = Make(Property::ImageFill, image, duration);
    r.to = Vector4(amount, 0, 0, 0);
    return HandleOf(r);
}
Tween Tweens::AnchorPos(ui::RectTransform* rt, const Vector2& to, float duration) {
    if (!IsAlive(rt)) return {};
    Record& r = Make(Property::AnchoredPosition, rt, duration);
    r.to = V4(to);
    return HandleOf(r);
}
// The owner is optional and only ties the tween's life to an object. Without one, Kill by target
// cannot reach it; it ends by itself, through its handle, or by KillAll or Clear.
Tween Tweens::To(float& value, float to, float duration, const Object* owner) {
    if (owner && !owner->Alive()) return {};
    Record& r = Make(Property::FloatRef, owner, duration);
    r.value = &value;
    r.to = Vector4(to, 0, 0, 0);
    return HandleOf(r);
}

// ---- killing ----

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const auto* asObject = dynamic_cast<const GameObject*>(target);
    int n = 0;
    // The size is read on every pass, as completions may add records.
    for (size_t i = 0; i < Records().size(); ++i) {
        Record& r = Records()[i];
        if (!r.used) continue;
        Object* t = r.target.Get();
        bool match = t == target;
        // A null t, from a tween with no live target, is skipped here and cannot match, since
        // target is not null.
        if (!match && asObject && t)
            if (auto* c = dynamic_cast<Component*>(t)) match = &c->gameObject() == asObject;
        if (!match) continue;
        Finish(static_cast<uint32_t>(i), complete);
        ++n;
    }
    return n;
}

// Counts exact matches only; unlike Kill, a GameObject does not include its components.
int Tweens::CountOf(const Object* target) {
    int n = 0;
    for (const Record& r : Records())
        if (r.used && r.target.Get() == target) ++n;
    return n;
}

void Tweens::KillAll(bool complete) {
    for (size_t i = 0; i < Records().size(); ++i)
        if (Records()[i].used) Finish(static_cast<uint32_t>(i), complete);
}

// Includes paused tweens, and those with a destroyed target until their records are freed.
int Tweens::ActiveCount() { return S().active; }

// Drops everything at once, with no end values applied and no completions run. The generation
// counter carries on.
void Tweens::Clear() {
    Records().clear();
    S().freeList.clear();
    S().active = 0;
}

}  // namespace eng
