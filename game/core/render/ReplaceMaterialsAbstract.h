#pragma once
// A material swap that scene events and the consume trigger call without knowing its kind.
// ReplaceExt's bitmask: 1 keeps the old materials' "_BaseColor", 2 keeps their "_BaseMap".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class ReplaceMaterialsAbstract : public eng::Component {
    ENG_COMPONENT(ReplaceMaterialsAbstract, eng::Component)
public:
    static void Describe(eng::Schema<ReplaceMaterialsAbstract>& s);

    static constexpr int kKeepColor = 1;
    static constexpr int kKeepTexture = 2;

    virtual void Replace() = 0;
    virtual void ReplaceExt(int bitmask) = 0;

protected:
    // Gives `r` the list `mats`, then copies the kept properties of its old materials into its own
    // copies of the new ones (the shared assets stay as they are).
    static void SetKeeping(eng::Renderer& r, std::vector<std::shared_ptr<eng::Material>> mats, int bitmask);
};
