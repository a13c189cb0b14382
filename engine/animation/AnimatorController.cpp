/*
 * Reads an animator graph file in two stages and rejects it at the first mistake, with a message
 * that says where. The Serde readers turn JSON into parameters and layers, checking keys, shapes
 * and required entries but keeping references as names. AfterLoad then needs the whole set: it
 * looks up the names and stores the indexes beside them, so the running graph works with indexes
 * and relies on them being valid. A missing optional key leaves its field alone, so the defaults
 * are those of the structs.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <initializer_list>

namespace eng {

namespace {
// Positions must follow the values of AnimatorParameterType, and those of kModes the values of
// ConditionMode, because NameIndex's result is cast straight to the enum and Write indexes with
// it.
const char* const kTypes[] = {"Float", "Bool", "Trigger", "Int"};
const char* const kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

// Catches misspelt keys, which Opt would otherwise pass over as absent.
void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& what) {
    if (!j.is_object()) ThrowSetting(what + " as a JSON object", j);
    for (auto& item : j.items()) {
        const std::string& k = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* s) { return k == s; }))
            throw SettingError(what + ": unknown key '" + k + "'");
    }
}

template <class M>
void Opt(const Json& j, const char* key, M& m, LoadContext& ctx, const std::string& what) {
    if (!j.contains(key)) return;
    try {
        Serde<M>::Read(j[key], m, ctx);
    } catch (const SettingError& e) {
        // Each level puts its own place in front, so a bad speed reads like "layer 'Base' state
        // 'Move' 'Speed': " followed by the inner message.
        throw SettingError(what + " '" + key + "': " + e.what());
    }
}

template <size_t N>
int NameIndex(const Json& j, const char* const (&names)[N], const std::string& what) {
    // The match is exact, including case, and a number is refused even where it equals the enum
    // value. Among the modes, "Greater" gives 2.
    if (j.is_string())
        for (size_t i = 0; i < N; ++i)
            if (j.get<std::string>() == names[i]) return static_cast<int>(i);
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    ThrowSetting(what + " (one of " + list + ")", j);
}

void ReadCondition(const Json& j, ControllerCondition& c, LoadContext& ctx, const std::string& what) {
    OnlyKeys(j, {"Parameter", "Mode", "Threshold"}, what);
    if (!j.contains("Parameter")) throw SettingError(what + ": needs a \"Parameter\"");
    Opt(j, "Parameter", c.Parameter, ctx, what);
    // Without a Mode the condition stays If, which AfterLoad accepts only for a Bool or Trigger.
    if (j.contains("Mode")) c.Mode = static_cast<ConditionMode>(NameIndex(j["Mode"], kModes, "a condition mode"));
    Opt(j, "Threshold", c.Threshold, ctx, what);
}

void ReadTransition(const Json& j, ControllerTransition& t, LoadContext& ctx, const std::string& what) {
    OnlyKeys(j, {"From", "To", "Conditions", "Duration", "HasExitTime", "ExitTime", "Offset", "CanTransitionToSelf"},
             what);
    Opt(j, "From", t.From, ctx, what);
    Opt(j, "To", t.To, ctx, what);
    if (t.From.empty() || t.To.empty()) throw SettingError(what + ": needs \"From\" and \"To\"");
    Opt(j, "Duration", t.Duration, ctx, what);
    Opt(j, "HasExitTime", t.HasExitTime, ctx, what);
    Opt(j, "ExitTime", t.ExitTime, ctx, what);
    Opt(j, "Offset", t.Offset, ctx, what);
    Opt(j, "CanTransitionToSelf", t.CanTransitionToSelf, ctx, what);
    if (j.contains("Conditions")) {
        const Json& cs = j["Conditions"];
        if (!cs.is_array()) ThrowSetting(what + " conditions as an array", cs);
        // Sized first, so each condition is read in place and keeps its defaults for absent keys.
        // Messages count from 1.
        t.Conditions.resize(cs.size());
        for (size_t i = 0; i < cs.size(); ++i)
            ReadCondition(cs[i], t.Conditions[i], ctx, what + " condition " + std::to_string(i + 1));
    }
}

void ReadState(const Json& j, ControllerState& s, LoadContext& ctx, const std::string& where) {
    // The name is read before the key check so that later messages can quote it. Anything but an
    // object leaves it empty and fails on the next line.
    if (j.is_object()) Opt(j, "Name", s.Name, ctx, where + " state");
    if (s.Name.empty()) throw SettingError(where + " state: needs a \"Name\"");
    const std::string what = where + " state '" + s.Name + "'";
    OnlyKeys(j, {"Name", "Clip", "Motion", "BlendParameter", "BlendParameterY", "Speed", "SpeedParameter", "Events"},
             what);
    Opt(j, "Clip", s.Clip, ctx, what);
    Opt(j, "Motion", s.Motion, ctx, what);
    Opt(j, "BlendParameter", s.BlendParameter, ctx, what);
    Opt(j, "BlendParameterY", s.BlendParameterY, ctx, what);
    Opt(j, "Speed", s.Speed, ctx, what);
    Opt(j, "SpeedParameter", s.SpeedParameter, ctx, what);
    // Equal negations mean both are set or both are missing. The graph depends on this: it
    // dereferences Motion whenever Clip is null.
    if (!s.Clip == !s.Motion) throw SettingError(what + ": needs exactly one of \"Clip\" and \"Motion\"");
    if (j.contains("Events")) {
        const Json& es = j["Events"];
        if (!es.is_array()) ThrowSetting(what + " events as an array", es);
        s.Events.resize(es.size());
        for (size_t i = 0; i < es.size(); ++i) {
            OnlyKeys(es[i], {"Name", "Time"}, what + " event");
            Opt(es[i], "Name", s.Events[i].Name, ctx, what + " event");
            Opt(es[i], "Time", s.Events[i].Time, ctx, what + " event");
        }
    }
}
}  // namespace

void Serde<ControllerParameter>::Read(const Json& j, ControllerParameter& m, LoadContext& ctx) {
    OnlyKeys(j, {"Name", "Type", "Default"}, "a parameter");
    Opt(j, "Name", m.Name, ctx, "a parameter");
    if (m.Name.empty()) throw SettingError("a parameter needs a \"Name\"");
    if (j.contains("Type")) m.Type = static_cast<AnimatorParameterType>(NameIndex(j["Type"], kTypes, "a parameter type"));
    if (j.contains("Default")) {
        const Json& d = j["Default"];
        // One float holds the default for all types: true becomes 1, and an Int default passes
        // through float, which is exact for whole numbers up to 16777216.
        if (d.is_boolean()) m.Default = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number()) m.Default = d.get<float>();
        else ThrowSetting("parameter '" + m.Name + "' default as a number or bool", d);
    }
}

Json Serde<ControllerParameter>::Write(const ControllerParameter& m, SaveContext&) {
    return Json{{"Name", m.Name}, {"Type", kTypes[static_cast<int>(m.Type)]}, {"Default", m.Default}};
}

void Serde<ControllerLayer>::Read(const Json& j, ControllerLayer& m, LoadContext& ctx) {
    OnlyKeys(j, {"Name", "Weight", "Mask", "DefaultState", "States", "Transitions"}, "a layer");
    Opt(j, "Name", m.Name, ctx, "a layer");
    const std::string what = "layer '" + m.Name + "'";
    Opt(j, "Weight", m.Weight, ctx, what);
    Opt(j, "Mask", m.Mask, ctx, what);
    Opt(j, "DefaultState", m.DefaultState, ctx, what);
    // A layer must have a state, because index 0 is where it starts when no DefaultState is given.
    if (!j.contains("States") || !j["States"].is_array() || j["States"].empty())
        throw SettingError(what + ": needs a non-empty \"States\" list");
    m.States.resize(j["States"].size());
    for (size_t i = 0; i < m.States.size(); ++i) ReadState(j["States"][i], m.States[i], ctx, what);
    if (j.contains("Transitions")) {
        const Json& ts = j["Transitions"];
        if (!ts.is_array()) ThrowSetting(what + " transitions as an array", ts);
        m.Transitions.resize(ts.size());
        for (size_t i = 0; i < ts.size(); ++i)
            ReadTransition(ts[i], m.Transitions[i], ctx, what + " transition " + std::to_string(i + 1));
    }
}

// The two counts stand where Read expects arrays, so this output cannot be loaded back as a layer.
Json Serde<ControllerLayer>::Write(const ControllerLayer& m, SaveContext&) {
    // Controllers are data files; a dump names the file, not the contents.
    return Json{{"Name", m.Name}, {"States", m.States.size()}, {"Transitions", m.Transitions.size()}};
}

void AnimatorController::Describe(Schema<AnimatorController>& s) {
    s.Field("Parameters", &AnimatorController::Parameters, "the parameters, their types and defaults")
        .Field("Layers", &AnimatorController::Layers, "layers of states and transitions, blended in order");
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The layer index is not checked, so callers must pass a valid one; CrossFade tests it beforehand.
int AnimatorController::StateIndex(int layer, std::string_view name) const {
    const auto& states = Layers[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::AfterLoad() {
    // Parameter names are checked first because the lookups below return the first match, so a
    // duplicate would never be reached.
    for (size_t i = 0; i < Parameters.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (Parameters[k].Name == Parameters[i].Name)
                throw SettingError("parameter '" + Parameters[i].Name + "' is declared twice");
    if (Layers.empty()) throw SettingError("needs at least one layer");
    // Gives the index of a numeric parameter, or -1 for an empty name, which the graph takes as
    // not in use. Int is allowed because the graph converts it to float.
    auto floatParam = [&](const std::string& name, const std::string& what) {
        if (name.empty()) return -1;
        int p = ParameterIndex(name);
        if (p < 0) throw SettingError(what + ": no parameter '" + name + "'");
        const auto t = Parameters[static_cast<size_t>(p)].Type;
        if (t != AnimatorParameterType::Float && t != AnimatorParameterType::Int)
            throw SettingError(what + ": parameter '" + name + "' is not a number");
        return p;
    };
    for (size_t li = 0; li < Layers.size(); ++li) {
        ControllerLayer& layer = Layers[li];
        const std::string where = "layer '" + layer.Name + "'";
        for (size_t i = 0; i < layer.States.size(); ++i) {
            ControllerState& s = layer.States[i];
            // Transitions refer to states by name, so names must be unique within a layer; two
            // layers may use the same one.
            for (size_t k = 0; k < i; ++k)
                if (layer.States[k].Name == s.Name) throw SettingError(where + ": state '" + s.Name + "' is declared twice");
            const std::string what = where + " state '" + s.Name + "'";
            s.blendX = floatParam(s.BlendParameter, what);
            s.blendY = floatParam(s.BlendParameterY, what);
            s.speedParameter = floatParam(s.SpeedParameter, what);
        }
        // An empty name starts in the first state; a wrong one gives -1 and fails below.
        layer.defaultState = layer.DefaultState.empty() ? 0 : StateIndex(static_cast<int>(li), layer.DefaultState);
        if (layer.defaultState < 0) throw SettingError(where + ": no state '" + layer.DefaultState + "' to start in");
        for (size_t ti = 0; ti < layer.Transitions.size(); ++ti) {
            ControllerTransition& t = layer.Transitions[ti];
            const std::string what = where + " transition " + std::to_string(ti + 1);
            // "Any" is tested before the lookup and shares -1 with a failed search, so the next
            // check must look at the name again. A state that is itself called "Any" cannot be
            // named as a source.
            t.from = t.From == "Any" ? -1 : StateIndex(static_cast<int>(li), t.From);
            if (t.From != "Any" && t.from < 0) throw SettingError(what + ": no state '" + t.From + "'");
            t.to = StateIndex(static_cast<int>(li), t.To);
            if (t.to < 0) throw SettingError(what + ": no state '" + t.To + "'");
            if (!t.HasExitTime && t.Conditions.empty())
                throw SettingError(what + ": needs conditions or an exit time, or it would fire every update");
            for (ControllerCondition& c : t.Conditions) {
                c.parameter = ParameterIndex(c.Parameter);
                if (c.parameter < 0) throw SettingError(what + ": no parameter '" + c.Parameter + "'");
                const auto type = Parameters[static_cast<size_t>(c.parameter)].Type;
                // If and IfNot read the bool field, the others a number. Equals and NotEqual are
                // for Int alone, since the graph compares them as whole numbers. So Greater on a
                // Float passes, while Equals on a Float or If on an Int fails the load.
                const bool logic = c.Mode == ConditionMode::If || c.Mode == ConditionMode::IfNot;
                const bool fits = logic ? (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
                                        : (type == AnimatorParameterType::Int ||
                                           (type == AnimatorParameterType::Float &&
                                            (c.Mode == ConditionMode::Greater || c.Mode == ConditionMode::Less)));
                if (!fits)
                    throw SettingError(what + ": mode " + kModes[static_cast<int>(c.Mode)] + " does not fit " +
                                       kTypes[static_cast<int>(type)] + " parameter '" + c.Parameter + "'");
            }
        }
    }
}

}  // namespace eng
