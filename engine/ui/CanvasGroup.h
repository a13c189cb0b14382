#pragma once
// Fades and gates a whole UI subtree: alpha multiplies down the tree, and a group that is not
// interactable or does not block raycasts makes everything under it so too.
#include "engine/core/Component.h"

namespace eng::ui {

class CanvasGroup : public Component {
    ENG_COMPONENT(CanvasGroup, Component)
public:
    static void Describe(Schema<CanvasGroup>& s);

    // Settings
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above an object (itself included) say, up to the first that ignores its parents.
    static float AlphaOf(const GameObject& o);
    static bool InteractableOf(const GameObject& o);
    static bool BlocksRaycastsOf(const GameObject& o);
};

}  // namespace eng::ui
