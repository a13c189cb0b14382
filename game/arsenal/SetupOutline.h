#pragma once
// The one outline that marks what a grab gun holds (a prop, or a whole bot). The first instance
// wins; a later one removes its own object.
#include <span>
#include <vector>

#include "engine/render/Outline.h"

class SetupOutline : public eng::Component {
    ENG_COMPONENT(SetupOutline, eng::Component)
public:
    static void Describe(eng::Schema<SetupOutline>& s);

    static inline eng::Ref<SetupOutline> Instance;

    // Settings
    eng::Ref<eng::Outline> _outline;

    static void SetRenderer(eng::Renderer* r);
    static void SetRenderers(std::span<eng::Renderer* const> renderers);
    // Every target off, last first.
    static void ClearRenderers();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static eng::Outline* Target();
};
