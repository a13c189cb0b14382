/*
 * Swaps leg implants by first returning the mover and the body to their own state, then building
 * the new implant on top. SetImplant is the one path for this, from a caller or from the saved
 * choice at start. The mover's defaults are recorded before an implant's Setup can change them,
 * and OnFrame runs the implant created last.
 */
#include "game/player/LegsController.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/DefaultLeg.h"
#include "game/player/TransformMirror.h"
#include "game/progression/Inventory.h"

using E = CharRendererElements;

void LegsController::Describe(eng::Schema<LegsController>& s) {
    s.Field("_rightLeg", &LegsController::_rightLeg, "bone the right copy hangs on")
        .Field("_leftLeg", &LegsController::_leftLeg, "bone the mirrored left copy hangs on")
        .Field("_hips", &LegsController::_hips, "bone a full-legs implant hangs on")
        .Field("Spine", &LegsController::Spine, "bone a backpack hangs on")
        .Field("_renderersController", &LegsController::_renderersController, "the body's renderers")
        .Field("GrounderObject", &LegsController::GrounderObject, "the feet-grounding IK, off while an implant is worn")
        .Field("_character", &LegsController::_character, "the mover whose hover the implants change");
}

void LegsController::RecordDefaults() {
    CharacterThirdPerson* c = _character.Get();
    // The first recording stands: later the mover may carry an implant's values, and recording
    // those would turn them into the defaults.
    if (_recorded || !c) return;
    _defaultHoverHeight = c->_hoverHeight;
    _defaultHoverSpring = c->_hoverSpring;
    _defaultHoverDamper = c->_hoverDamper;
    _defaultSpherecastRadius = c->spherecastRadius;
    _defaultAirSpeed = c->airSpeed;
    _recorded = true;
}

void LegsController::OnStart() {
    RecordDefaults();
    const std::string id = eng::Prefs::GetString(kSaveKey, "");
    // A saved item that is not available leaves the body on its own legs and the saved choice as
    // it was.
    if (id.empty() || !Inventory::IsItemAvailableS(id)) return;
    eng::GameObject* t = Inventory::GetItemS(id);
    if (t && t->GetComponent<LegsImplant>()) SetImplant(t);
}

void LegsController::OnFrame() {
    if (LegsImplant* i = _scriptImplant.Get()) i->Run(_character.Get());
}

void LegsController::SetImplant(eng::GameObject* implantTemplate) {
    eng::World& world = eng::World::Get();
    // Equipped before its own start: the mover's settings are still its own.
    RecordDefaults();
    // The old implant hears of its removal while its object and the mover's changed settings are
    // still in place.
    if (LegsImplant* i = _scriptImplant.Get()) i->Disable();
    for (auto& slot : _currentLegImplants) {
        if (eng::GameObject* o = slot.Get()) world.Destroy(o);
        slot = nullptr;
    }
    _scriptImplant = nullptr;
    // Must come before the new Setup. An implant need not write every setting: the jet leaves
    // airSpeed alone, so without this it would keep the value of the legs worn before.
    RemoveImplants();
    LegsImplant* proto = implantTemplate ? implantTemplate->GetComponent<LegsImplant>() : nullptr;
    // A null template and one without a LegsImplant both end here, with the body's own legs
    // already shown.
    if (!proto) {
        // The choice of none is a choice too: the next start must not bring the old legs back.
        eng::Prefs::SetString(kSaveKey, "");
        return;
    }
    // The default leg needs no object, because RemoveImplants has just shown the body's legs; only
    // its name is saved.
    if (dynamic_cast<DefaultLeg*>(proto)) {
        eng::Prefs::SetString(kSaveKey, proto->InventoryName);
        return;
    }
    eng::Log::Info("Legs almost aplied");
    // Covers the two-piece case, where the upper legs stay visible; the full-legs branch then
    // hides those as well.
    ShowLegs(false, true);
    eng::GameObject* main = nullptr;
    if (proto->IsUsingFullLegs) {
        main = world.Instantiate(implantTemplate, _hips.Get());
        ShowLegs(false, false);
    } else {
        main = world.Instantiate(implantTemplate, _rightLeg.Get());
        eng::GameObject* left = world.Instantiate(implantTemplate, _leftLeg.Get());
        // Slot 1 is filled only for a pair; for a full-legs implant it stays null from the
        // clearing above.
        _currentLegImplants[1] = left;
        if (left) {
            if (TransformMirror* m = left->GetComponent<TransformMirror>()) m->InverseSide();
            // Only the right copy acts; the left one is its look.
            if (LegsImplant* twin = left->GetComponent<LegsImplant>()) twin->SetEnabled(false);
        }
    }
    _currentLegImplants[0] = main;
    if (main) {
        main->transform().SetLocalPosition(eng::Vec3Zero);
        main->transform().SetLocalRotation(eng::QuatIdentity());
    }
    if (eng::GameObject* left = _currentLegImplants[1].Get()) {
        // Placed at the bone before the mirror moved its parts; the root stays on the bone.
        left->transform().SetLocalRotation(eng::QuatIdentity());
    }
    _scriptImplant = main ? main->GetComponent<LegsImplant>() : nullptr;
    if (LegsImplant* i = _scriptImplant.Get()) i->Setup(_character.Get(), this);
    eng::Prefs::SetString(kSaveKey, proto->InventoryName);
}

// Resets the mover, the grounding and the renderers, but neither destroys the implant nor clears
// _scriptImplant, so OnFrame would go on running it. SetImplant(nullptr) does the whole removal
// and saves the empty choice.
void LegsController::RemoveImplants() {
    if (CharacterThirdPerson* c = _character.Get()) {
        c->SetIsHovering(false);
        c->SetIsWalkReplaced(false);
        // Before a recording the default fields are all 0, and writing them would wipe out the
        // mover's hover and air speed.
        if (_recorded) {
            c->_hoverHeight = _defaultHoverHeight;
            c->_hoverSpring = _defaultHoverSpring;
            c->_hoverDamper = _defaultHoverDamper;
            c->spherecastRadius = _defaultSpherecastRadius;
            c->airSpeed = _defaultAirSpeed;
        }
    }
    if (eng::GameObject* g = GrounderObject.Get()) g->SetActive(true);
    ShowLegs(true, true);
}

void LegsController::ShowLegs(bool lower, bool upper) {
    CharRenderersController* r = _renderersController.Get();
    if (!r) return;
    r->SetRendererEnabled(E::LegRD, lower);
    r->SetRendererEnabled(E::LegLD, lower);
    r->SetRendererEnabled(E::LegRU, upper);
    r->SetRendererEnabled(E::LegLU, upper);
}
