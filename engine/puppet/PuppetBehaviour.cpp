/*
 * Links a behaviour's moments to what follows them: a switch to another of the puppet's behaviours
 * and a set of scene calls, which can be read, written and copied as one setting. Trigger and
 * Activate only choose the behaviour; the switch itself is left to the puppet.
 */
#include "engine/puppet/PuppetBehaviour.h"

#include "engine/core/Log.h"
#include "engine/puppet/RagdollPuppet.h"

namespace eng {

void PuppetEvent::Trigger(RagdollPuppet& puppet) const {
    if (!switchToBehaviour.empty()) {
        PuppetBehaviour* found = nullptr;
        for (PuppetBehaviour* b : puppet.Behaviours()) {
            const TypeInfo* t = TypeRegistry::Find(switchToBehaviour);
            // A base type's name matches its derived behaviours too, and the first match in the
            // puppet's order wins. The plain name comparison also covers a name the registry does
            // not find.
            if ((t && b->Type().IsA(*t)) || b->Type().name == switchToBehaviour) {
                found = b;
                break;
            }
        }
        if (found) puppet.SwitchToBehaviour(found);
        else Log::Warning("Puppet {} has no behaviour '{}' to switch to", puppet.gameObject().Name(), switchToBehaviour);
    }
    // The calls run after the switch, and also when no behaviour was found.
    calls.Invoke();
}

void Serde<PuppetEvent>::Read(const Json& j, PuppetEvent& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a puppet event ({\"switchToBehaviour\": name, \"calls\": [...]})", j);
    // A key that is absent leaves its member as it was, while an unknown key is an error, so a
    // misspelt setting does not pass unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "switchToBehaviour") Serde<std::string>::Read(*it, m.switchToBehaviour, ctx);
        else if (it.key() == "calls") Serde<SceneEvent>::Read(*it, m.calls, ctx);
        else throw SettingError("unknown puppet event setting '" + it.key() + "' (expected switchToBehaviour, calls)");
    }
}

Json Serde<PuppetEvent>::Write(const PuppetEvent& m, SaveContext& ctx) {
    return Json{{"switchToBehaviour", m.switchToBehaviour}, {"calls", Serde<SceneEvent>::Write(m.calls, ctx)}};
}

void Serde<PuppetEvent>::Copy(const PuppetEvent& s, PuppetEvent& d, CopyContext& ctx) {
    d.switchToBehaviour = s.switchToBehaviour;
    Serde<SceneEvent>::Copy(s.calls, d.calls, ctx);
}

void PuppetBehaviour::Describe(Schema<PuppetBehaviour>& s) {
    s.Field("puppet", &PuppetBehaviour::puppet, "the puppet (found by the puppet when left empty)")
        .Op("Activate", &PuppetBehaviour::Activate);
}

void PuppetBehaviour::Activate() {
    if (RagdollPuppet* p = puppet.Get()) p->SwitchToBehaviour(this);
}

}  // namespace eng
