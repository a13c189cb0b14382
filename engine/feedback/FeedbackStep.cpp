/*
 * Converts feedback steps to and from JSON and copies them from one owner to another. Reading
 * settles the kind first, because the kind decides which other keys are legal; it then checks the
 * keys, reads the values and last applies the rules that span several settings. Writing uses the
 * same name tables and, apart from an empty label or property, puts out the settings of the step's
 * own kind. A new setting therefore has to be added to the key lists, Read, Write and Copy
 * together.
 */
#include "engine/feedback/FeedbackStep.h"

#include <algorithm>
#include <initializer_list>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

namespace eng {

namespace {
// Indexed by the value of FeedbackKind, so the order must follow the enum. These strings are also
// what scene files contain: renaming one makes Read refuse files that use the old name.
const char* const kKinds[] = {"Sound", "Particles", "Tween", "SetActive", "Material", "Destroy", "Event"};
const char* const kTweens[] = {"Move",          "LocalMove",     "Scale", "Rotate", "LocalRotate", "RotateBy",
                               "MaterialColor", "MaterialFloat", "Fade",  "Fill",   "AnchorPos"};
// Catches a name or enum value added on one side only. Two names in swapped order still compile,
// so the order has to be checked by eye.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == static_cast<size_t>(FeedbackKind::Count));
static_assert(sizeof(kTweens) / sizeof(kTweens[0]) == static_cast<size_t>(FeedbackTween::Count));

const std::initializer_list<const char*> kCommon = {"Label", "Kind", "Enabled", "Delay", "Repeat", "RepeatDelay"};

// The keys each kind may set besides the common ones.
std::initializer_list<const char*> KeysOf(FeedbackKind k) {
    // The lists are static because an initializer_list only points at its elements: returning a
    // local one would leave the caller with a dangling array. Keys missing here are refused by
    // Read even if it has code to read them.
    static const std::initializer_list<const char*> sound = {"Source", "Clip", "Volume"};
    static const std::initializer_list<const char*> particles = {"Particles", "Burst", "AtPoint"};
    static const std::initializer_list<const char*> tween = {"Tween", "Target", "Property", "To", "Duration",
                                                             "Ease", "Loops", "Yoyo", "Relative"};
    static const std::initializer_list<const char*> active = {"Target", "Active"};
    static const std::initializer_list<const char*> material = {"Target", "Property", "To", "Duration", "Ease", "Hold"};
    static const std::initializer_list<const char*> destroy = {"Target"};
    static const std::initializer_list<const char*> event = {"Calls"};
    switch (k) {
        case FeedbackKind::Sound: return sound;
        case FeedbackKind::Particles: return particles;
        case FeedbackKind::Tween: return tween;
        case FeedbackKind::SetActive: return active;
        case FeedbackKind::Material: return material;
        case FeedbackKind::Destroy: return destroy;
        default: return event;
    }
}

// Compares the text, not the pointers, since k is a std::string.
bool Has(std::initializer_list<const char*> keys, const std::string& k) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* s) { return k == s; });
}

// Finds j in the name table and casts the index to the enum, so "Tween" at index 2 of kKinds
// becomes FeedbackKind::Tween. The match is case-sensitive. A value that is not a string, or is
// not in the table, ends in an error that lists the accepted names.
template <class E, size_t N>
E ByName(const Json& j, const char* const (&names)[N], const char* what) {
    if (j.is_string())
        for (size_t i = 0; i < N; ++i)
            if (j.get<std::string>() == names[i]) return static_cast<E>(i);
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    ThrowSetting(std::string(what) + " (one of " + list + ")", j);
}

// Names a step in error messages: a Sound step 'shot', or just a Sound step when it has no label.
std::string Who(const FeedbackStep& m) {
    std::string w = std::string("a ") + FeedbackKindName(m.Kind) + " step";
    if (!m.Label.empty()) w += " '" + m.Label + "'";
    return w;
}
}  // namespace

// An out-of-range kind, Count included, gives "?" instead of reading past the table.
const char* FeedbackKindName(FeedbackKind k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(FeedbackKind::Count) ? kKinds[i] : "?";
}

void Serde<FeedbackStep>::Read(const Json& j, FeedbackStep& m, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("Kind")) ThrowSetting("a step {\"Kind\": ..., ...}", j);
    // Starts from the defaults, so a key absent from the JSON does not keep what m held before.
    m = FeedbackStep{};
    m.Kind = ByName<FeedbackKind>(j["Kind"], kKinds, "a step kind");
    // Read ahead of the other settings so that the errors below can name the step by its label.
    if (j.contains("Label")) Serde<std::string>::Read(j["Label"], m.Label, ctx);
    for (auto& [key, v] : j.items()) {
        if (Has(kCommon, key)) continue;
        // Stops a misspelt key, or one that belongs to another kind, such as "Burst" on a Sound
        // step, from being ignored silently. It is thrown outside the try below because it already
        // carries the step's name.
        if (!Has(KeysOf(m.Kind), key)) throw SettingError(Who(m) + ": unknown key '" + key + "'");
    }
    // Past the key check, whatever is present is legal for this kind, so the reads need no switch
    // on it. The catch puts the step's name in front of any SettingError from a value.
    try {
        if (j.contains("Enabled")) Serde<bool>::Read(j["Enabled"], m.Enabled, ctx);
        if (j.contains("Delay")) Serde<float>::Read(j["Delay"], m.Delay, ctx);
        if (j.contains("Repeat")) Serde<int>::Read(j["Repeat"], m.Repeat, ctx);
        if (j.contains("RepeatDelay")) Serde<float>::Read(j["RepeatDelay"], m.RepeatDelay, ctx);
        if (j.contains("Target")) Serde<Ref<GameObject>>::Read(j["Target"], m.Target, ctx);
        if (j.contains("Source")) Serde<Ref<AudioSource>>::Read(j["Source"], m.Source, ctx);
        if (j.contains("Clip")) Serde<std::shared_ptr<AudioClip>>::Read(j["Clip"], m.Clip, ctx);
        if (j.contains("Volume")) Serde<float>::Read(j["Volume"], m.Volume, ctx);
        if (j.contains("Particles")) Serde<Ref<ParticleSystem>>::Read(j["Particles"], m.Particles, ctx);
        if (j.contains("Burst")) Serde<int>::Read(j["Burst"], m.Burst, ctx);
        if (j.contains("AtPoint")) Serde<bool>::Read(j["AtPoint"], m.AtPoint, ctx);
        if (j.contains("Tween")) m.Tween = ByName<FeedbackTween>(j["Tween"], kTweens, "a tween kind");
        if (j.contains("Property")) Serde<std::string>::Read(j["Property"], m.Property, ctx);
        if (j.contains("To")) {
            const Json& t = j["To"];
            if (t.is_number()) {
                m.To = Vector4(t.get<float>(), 0, 0, 0);
                m.ToCount = 1;
            } else if (t.is_array() && t.size() >= 2 && t.size() <= 4 &&
                       std::all_of(t.begin(), t.end(), [](const Json& e) { return e.is_number(); })) {
                // w starts at 1 so that a colour without alpha is opaque: [1, 0, 0] becomes (1, 0,
                // 0, 1) with ToCount 3, while a fourth number overwrites the 1.
                m.To = Vector4(0, 0, 0, 1);
                for (size_t i = 0; i < t.size(); ++i) m.To[static_cast<int>(i)] = t[i].get<float>();
                m.ToCount = static_cast<int>(t.size());
            } else {
                ThrowSetting("a number or 2 to 4 numbers", t);
            }
        }
        if (j.contains("Duration")) Serde<float>::Read(j["Duration"], m.Duration, ctx);
        if (j.contains("Ease")) {
            std::string name;
            Serde<std::string>::Read(j["Ease"], name, ctx);
            if (!EaseFromName(name, m.EaseType)) ThrowSetting("an ease name such as \"OutQuad\"", j["Ease"]);
        }
        if (j.contains("Loops")) Serde<int>::Read(j["Loops"], m.Loops, ctx);
        if (j.contains("Yoyo")) Serde<bool>::Read(j["Yoyo"], m.Yoyo, ctx);
        if (j.contains("Relative")) Serde<bool>::Read(j["Relative"], m.Relative, ctx);
        if (j.contains("Hold")) Serde<float>::Read(j["Hold"], m.Hold, ctx);
        if (j.contains("Active")) Serde<bool>::Read(j["Active"], m.Active, ctx);
        if (j.contains("Calls")) Serde<SceneEvent>::Read(j["Calls"], m.Calls, ctx);
    } catch (const SettingError& e) {
        throw SettingError(Who(m) + ": " + e.what());
    }
    if (m.Kind == FeedbackKind::Material && m.Property.empty())
        throw SettingError(Who(m) + ": needs a \"Property\" name");
    // Looks at the JSON rather than m.To, because a default To of zero can't be told from a zero
    // that was written. A Material step may omit it and gets 0.
    if (m.Kind == FeedbackKind::Tween && !j.contains("To")) throw SettingError(Who(m) + ": needs a \"To\" value");
    // -1 means no limit; 0 and -2 are both refused.
    if (m.Repeat == 0 || m.Repeat < -1) throw SettingError(Who(m) + ": \"Repeat\" must be at least 1, or -1");
}

// Builds an object that leaves out the settings of other kinds, since Read would reject them as
// unknown keys.
Json Serde<FeedbackStep>::Write(const FeedbackStep& m, SaveContext& ctx) {
    Json j = Json::object();
    j["Kind"] = FeedbackKindName(m.Kind);
    if (!m.Label.empty()) j["Label"] = m.Label;
    j["Enabled"] = m.Enabled;
    j["Delay"] = m.Delay;
    j["Repeat"] = m.Repeat;
    j["RepeatDelay"] = m.RepeatDelay;
    auto keys = KeysOf(m.Kind);
    // Four kinds take a target, so the key list decides here instead of a repeated line in the
    // switch.
    if (Has(keys, "Target")) j["Target"] = Serde<Ref<GameObject>>::Write(m.Target, ctx);
    switch (m.Kind) {
        case FeedbackKind::Sound:
            j["Source"] = Serde<Ref<AudioSource>>::Write(m.Source, ctx);
            j["Clip"] = Serde<std::shared_ptr<AudioClip>>::Write(m.Clip, ctx);
            j["Volume"] = m.Volume;
            break;
        case FeedbackKind::Particles:
            j["Particles"] = Serde<Ref<ParticleSystem>>::Write(m.Particles, ctx);
            j["Burst"] = m.Burst;
            j["AtPoint"] = m.AtPoint;
            break;
        case FeedbackKind::SetActive: j["Active"] = m.Active; break;
        case FeedbackKind::Event: j["Calls"] = Serde<SceneEvent>::Write(m.Calls, ctx); break;
        default: break;
    }
    if (m.Kind == FeedbackKind::Tween || m.Kind == FeedbackKind::Material) {
        if (m.Kind == FeedbackKind::Tween) {
            j["Tween"] = kTweens[static_cast<size_t>(m.Tween)];
            j["Loops"] = m.Loops;
            j["Yoyo"] = m.Yoyo;
            j["Relative"] = m.Relative;
        } else {
            j["Hold"] = m.Hold;
        }
        if (!m.Property.empty()) j["Property"] = m.Property;
        Json to = Json::array();
        for (int i = 0; i < m.ToCount; ++i) to.push_back(m.To[i]);
        // A single number is written bare, because Read accepts arrays of 2 to 4 numbers only.
        // Writing ToCount numbers also keeps the count: [1, 0, 0] comes back as three numbers,
        // without the alpha that Read filled in.
        j["To"] = m.ToCount == 1 ? Json(m.To.x) : to;
        j["Duration"] = m.Duration;
        j["Ease"] = EaseName(m.EaseType);
    }
    return j;
}

// Copies member by member because the references and event calls have to go through the copy
// context. A member not listed here would be left at its default in the copy.
void Serde<FeedbackStep>::Copy(const FeedbackStep& s, FeedbackStep& d, CopyContext& ctx) {
    d = FeedbackStep{};
    d.Label = s.Label;
    d.Kind = s.Kind;
    d.Enabled = s.Enabled;
    d.Delay = s.Delay;
    d.Repeat = s.Repeat;
    d.RepeatDelay = s.RepeatDelay;
    Serde<Ref<GameObject>>::Copy(s.Target, d.Target, ctx);
    Serde<Ref<AudioSource>>::Copy(s.Source, d.Source, ctx);
    // Copies the shared pointer, so both steps use the same clip object.
    d.Clip = s.Clip;
    d.Volume = s.Volume;
    Serde<Ref<ParticleSystem>>::Copy(s.Particles, d.Particles, ctx);
    d.Burst = s.Burst;
    d.AtPoint = s.AtPoint;
    d.Tween = s.Tween;
    d.Property = s.Property;
    d.To = s.To;
    d.ToCount = s.ToCount;
    d.Duration = s.Duration;
    d.EaseType = s.EaseType;
    d.Loops = s.Loops;
    d.Yoyo = s.Yoyo;
    d.Relative = s.Relative;
    d.Hold = s.Hold;
    d.Active = s.Active;
    Serde<SceneEvent>::Copy(s.Calls, d.Calls, ctx);
}

}  // namespace eng
