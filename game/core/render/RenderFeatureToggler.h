#pragma once
// Switches render features on and off by their place in a list (the icon capture turns the one at
// index 1 off while it draws). A feature is any component whose enabled flag says whether it draws:
// a post-processing volume, an outline, the game's own CustomPPFeature.
// The first toggler registers; a later one removes its own object.
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

struct RenderFeatureToggle {
    eng::Ref<eng::Component> feature;
};

template <>
struct eng::Serde<RenderFeatureToggle> {
    static void Read(const Json& j, RenderFeatureToggle& m, LoadContext& ctx);
    static Json Write(const RenderFeatureToggle& m, SaveContext& ctx);
    static void Copy(const RenderFeatureToggle& s, RenderFeatureToggle& d, CopyContext& ctx);
};

class RenderFeatureToggler : public eng::Component {
    ENG_COMPONENT(RenderFeatureToggler, eng::Component)
public:
    static void Describe(eng::Schema<RenderFeatureToggler>& s);

    static inline eng::Ref<RenderFeatureToggler> Instance;

    // Settings
    std::vector<RenderFeatureToggle> renderFeatures;
    std::shared_ptr<eng::Asset> pipelineAsset;  // not read

    // An index outside the list is ignored (logged).
    void FeatureSetActive(int featureIndex, bool active);
    void FeatureOn(int featureIndex) { FeatureSetActive(featureIndex, true); }
    void FeatureOff(int featureIndex) { FeatureSetActive(featureIndex, false); }

protected:
    void OnCreate() override;
};
