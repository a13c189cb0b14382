#pragma once
// Scene hooks on the bloom of the post-processing pass (a flash on a boss's blow, bloom off in a
// menu): they write the shared settings asset, so every volume using it follows. The first
// controller registers and publishes its asset; a later one removes its own object. Without a
// registered asset the hooks do nothing.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/PostProcess.h"
#include "engine/tween/Tween.h"

class PPController : public eng::Component {
    ENG_COMPONENT(PPController, eng::Component)
public:
    static void Describe(eng::Schema<PPController>& s);

    static inline eng::Ref<PPController> Instance;
    static inline std::shared_ptr<eng::PostProcessSettings> _pp;
    static inline float _bloomSoftThreshold = 0.5f;

    // Settings
    std::shared_ptr<eng::PostProcessSettings> _postProcessorSettings;

    static void SetBloomSoftThreshold(float value);
    // Eases the threshold back to the one read at start over `time` seconds.
    static void ResetBloomSoftThreshold(float time);
    void SetBloomEnabled(bool enabled);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetThresholdOp(float value) { SetBloomSoftThreshold(value); }
    void ResetThresholdOp(float time) { ResetBloomSoftThreshold(time); }
    static inline eng::Tween _reset;
};
