#pragma once
// Post-processing: bloom on bright pixels (emissive forms, dissolve edges), switched by the
// settings asset of the first enabled volume. The game's code changes the asset at run time.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace eng {

class PostProcessSettings : public Asset {
    ENG_ASSET(PostProcessSettings, Asset)
    bool bloomEnabled = true;
    float bloomThreshold = 0.9f;      // brightness where bloom starts
    float bloomSoftThreshold = 0.5f;  // 0 hard cut .. 1 soft knee
    float bloomIntensity = 0.8f;
    static void Describe(Schema<PostProcessSettings>& s);
};

class PostProcessVolume : public Component {
    ENG_COMPONENT(PostProcessVolume, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    std::shared_ptr<PostProcessSettings> settings;  // none: a default set made at creation
    static void Describe(Schema<PostProcessVolume>& s);

    // The settings in force, or null when no volume is enabled (no post-processing).
    static PostProcessSettings* Active();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
