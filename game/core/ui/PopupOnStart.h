#pragma once
// Shows the popup with its text and icon 3 s of game time after the start (close after 3 s);
// accepting it raises OnInvoke. With _firstPlayOnly it shows only on the first run.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/IAction.h"

class PopupOnStart : public eng::Component, public IAction {
    ENG_COMPONENT(PopupOnStart, eng::Component)
public:
    static void Describe(eng::Schema<PopupOnStart>& s);

    eng::Event<>& GetOnInvoke() override { return OnInvoke; }
    void SetOnInvoke(const eng::Event<>& e) override { OnInvoke = e; }
    eng::Event<> OnInvoke;

    void Accept();

protected:
    void OnStart() override;

private:
    eng::Routine ShowLater();

    eng::Ref<eng::GameObject> _image;
    std::string _text;
    bool _firstPlayOnly = false;
};
