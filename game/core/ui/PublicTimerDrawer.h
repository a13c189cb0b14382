#pragma once
// Draws a public timer as "mm:ss" (empty at 0 s or less) while enabled and follows its updates.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/core/ui/IPublicTimer.h"


class PublicTimerDrawer : public eng::Component {
    ENG_COMPONENT(PublicTimerDrawer, eng::Component)
public:
    static void Describe(eng::Schema<PublicTimerDrawer>& s);

    // The source drawn: the scene's timer when set, else the one set by code.
    IPublicTimer* Timer() const;
    // A scene component becomes the scene's timer; anything else the code-set one. On an enabled
    // drawer the switch is made now (old source left, new one drawn and followed).
    void SetTimerSource(IPublicTimer* source);

    virtual void SetText(TimeSpan span);
    void SetTextField(eng::ui::Text* text) { _textField = text; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    eng::Ref<eng::ui::Text> _textField;

private:
    void Follow();
    void Unfollow();

    eng::Ref<eng::Component> _timer;
    IPublicTimer* _manualTimer = nullptr;
    IPublicTimer* _followed = nullptr;
    eng::Ref<eng::Component> _followedOwner;  // the followed source's component, when it is one
};
