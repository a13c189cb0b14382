/*
 * Links the build controls on screen to the creator, cursor and deleter, which it looks up through
 * the hub on each press. Traffic from the creator comes back as events: selecting shows the
 * controls, clearing hides them. _subscribed remembers which creator those handlers sit on, so
 * they are taken off the right one even if the hub has since changed or gone. OnFrame retries a
 * missing subscription and copies the grid state to the image.
 */
#include "game/building/BuildingSystemCanvas.h"

#include "engine/core/World.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingDeleter.h"
#include "game/building/BuildingPivot.h"

eng::Ref<BuildingSystemCanvas> BuildingSystemCanvas::Instance;

void BuildingSystemCanvas::Describe(eng::Schema<BuildingSystemCanvas>& s) {
    s.Field("_control", &BuildingSystemCanvas::_control, "the build controls")
        .Field("_gridActivator", &BuildingSystemCanvas::_gridActivator, "the grid button")
        .Field("_gridSelectImage", &BuildingSystemCanvas::_gridSelectImage, "lit while the grid is on")
        .Op("ShowUI", &BuildingSystemCanvas::ShowUI)
        .Op("HideUI", &BuildingSystemCanvas::HideUI)
        .Op("CancelPressed", &BuildingSystemCanvas::CancelPressed)
        .Op("GridPressed", &BuildingSystemCanvas::GridPressed)
        .Op("DeleteButtonPressed", &BuildingSystemCanvas::DeleteButtonPressed);
}

void BuildingSystemCanvas::OnCreate() {
    // The return leaves Instance with the earlier canvas, and OnDestroy of the later one then
    // finds a foreign reference and does not clear it.
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void BuildingSystemCanvas::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void BuildingSystemCanvas::OnEnable() { Subscribe(); }
void BuildingSystemCanvas::OnDisable() { Unsubscribe(); }

void BuildingSystemCanvas::Subscribe() {
    BuildingCreator* c = BuildingController::CreatorS();
    // Without a creator the present state is kept, and asking again for the same creator does not
    // add the handlers twice.
    if (!c || _subscribed.Get() == c) return;
    // Reached with a different creator: the handlers leave the old one first, so its events no
    // longer drive this canvas.
    Unsubscribe();
    c->OnBuildingSelected.Add(this, &BuildingSystemCanvas::ShowUI);
    c->OnBuildingCleared.Add(this, &BuildingSystemCanvas::HideUI);
    _subscribed = c;
}

void BuildingSystemCanvas::Unsubscribe() {
    if (BuildingCreator* c = _subscribed.Get()) {
        c->OnBuildingSelected.Remove(this, &BuildingSystemCanvas::ShowUI);
        c->OnBuildingCleared.Remove(this, &BuildingSystemCanvas::HideUI);
    }
    // Cleared even if the creator is gone, since OnFrame subscribes again just when this reference
    // is empty.
    _subscribed = nullptr;
}

void BuildingSystemCanvas::OnFrame() {
    // Covers a canvas enabled before the hub, whose attempt in OnEnable found no creator.
    if (!_subscribed) Subscribe();
    BuildingController* hub = BuildingController::Instance.Get();
    BuildingPivot* pivot = hub ? hub->BuildingPivot.Get() : nullptr;
    if (eng::ui::Image* img = _gridSelectImage.Get()) {
        const bool lit = pivot && pivot->GridEnabled();
        // The image is touched on a change alone. With no hub or no cursor the mark counts as
        // unlit.
        if (img->Enabled() != lit) img->SetEnabled(lit);
    }
}

void BuildingSystemCanvas::ShowUI() {
    if (eng::GameObject* o = _control.Get()) o->SetActive(true);
    if (eng::GameObject* o = _gridActivator.Get()) o->SetActive(true);
}

void BuildingSystemCanvas::HideUI() {
    if (eng::GameObject* o = _control.Get()) o->SetActive(false);
    if (eng::GameObject* o = _gridActivator.Get()) o->SetActive(false);
}

void BuildingSystemCanvas::CancelPressed() {
    // The controls are not hidden here: CancelBuild raises OnBuildingCleared, and that calls
    // HideUI.
    if (BuildingCreator* c = BuildingController::CreatorS()) c->CancelBuild();
}

void BuildingSystemCanvas::GridPressed() {
    BuildingController* hub = BuildingController::Instance.Get();
    // The mark is left to OnFrame, which reads the cursor's state, so it also follows a toggle
    // made elsewhere.
    if (BuildingPivot* p = hub ? hub->BuildingPivot.Get() : nullptr) p->GridActivate();
}

void BuildingSystemCanvas::DeleteButtonPressed() {
    BuildingController* hub = BuildingController::Instance.Get();
    if (BuildingDeleter* d = hub ? hub->BuildingDeleter.Get() : nullptr) d->DeleteOverlappedBuilding();
}
