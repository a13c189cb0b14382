#pragma once
// A template build mode can place. SetToPreview turns a copy into the ghost on the build cursor:
// nothing in the base.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class BuildableObject : public eng::Component {
    ENG_COMPONENT(BuildableObject, eng::Component)
public:
    static void Describe(eng::Schema<BuildableObject>&) {}

    virtual void SetToPreview(const std::shared_ptr<eng::Material>& previewMaterial) { (void)previewMaterial; }
    // Whether a ghost made by SetToPreview stays a ghost through being hidden and shown again, so
    // build mode may keep it for the next time its template is picked. Not in the base: a ghost
    // whose preview state its enabling steps undo must be made afresh.
    virtual bool ReshowablePreview() const { return false; }
};
