#pragma once
// Shows a window by scaling it up from 0 and hides it by scaling it down, then deactivating its
// holder. Real time, so a paused game still opens and closes its popups.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class TweenShowHideScale : public eng::Component {
    ENG_COMPONENT(TweenShowHideScale, eng::Component)
public:
    static void Describe(eng::Schema<TweenShowHideScale>& s);

    void Show();
    void Hide();
    void DisableGO();
    bool IsHiding() const { return _hiding; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

private:
    void ScaleUp();

    eng::Vector3 _defaultScale{1, 1, 1};
    float _duration = 0.3f;
    eng::Ease _showEase = eng::Ease::OutQuad;
    eng::Ease _hideEase = eng::Ease::InQuad;
    eng::Ref<eng::GameObject> _holderGO;
    bool _defaultState = false;
    bool _hiding = false;
};
