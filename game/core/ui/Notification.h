#pragma once
// The game's one modal popup: one or two texts, an icon, an accept button and a close button,
// optionally held back behind a 3 s countdown. Game code shows it through ShowNotificationS.
// Each popup's callbacks run at most once: accepting or closing takes them, and a popup replaced
// while on screen counts as closed.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng::ui {
class Button;
class Text;
}
class TweenShowHideScale;
class GUITimer;

class Notification : public eng::Component {
    ENG_COMPONENT(Notification, eng::Component)
public:
    static void Describe(eng::Schema<Notification>& s);

    using Callback = std::function<void()>;
    // The two-text form's texts, upper and lower.
    struct TwoTexts {
        std::string up;
        std::string down;
    };
    static constexpr int kCloseDelaySeconds = 3;

    static eng::Ref<Notification> _instance;
    static eng::Event<> OnAccept;
    static eng::Event<> OnClose;

    static void ShowNotificationS(eng::GameObject* image, const std::string& text, Callback onAccept,
                                  Callback onClose, bool closeWithTimer);
    static void ShowNotificationS(eng::GameObject* image, const std::string& text, const std::string& buttonText,
                                  Callback onAccept, Callback onClose, bool closeWithTimer);
    static void ShowNotificationS(eng::GameObject* image, const TwoTexts& texts, Callback onAccept, Callback onClose,
                                  bool closeWithTimer);

    void ShowNotification(eng::GameObject* image, const std::string& text, Callback onAccept, Callback onClose,
                          bool closeWithTimer);
    void ShowNotification(eng::GameObject* image, const std::string& text, const std::string& buttonText,
                          Callback onAccept, Callback onClose, bool closeWithTimer);
    void ShowNotification(eng::GameObject* image, const TwoTexts& texts, Callback onAccept, Callback onClose,
                          bool closeWithTimer);
    void EnableCloseButton();
    void Accept();
    void Close();

    // A popup is up and not yet accepted or closed.
    bool IsOpen() const { return _open; }
    eng::GameObject* Icon() const { return _imageT ? &_imageT->gameObject() : nullptr; }

    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Notification* Registered();
    void ShowSingle(const std::string& text);
    void Present(eng::GameObject* image, Callback onAccept, Callback onClose, bool closeWithTimer);
    void Dismiss(eng::Event<>& which);

    eng::Ref<TweenShowHideScale> _tweenShowHideScale;
    eng::Ref<eng::ui::Text> _textUp, _textDown, _textSingle, _buttonText;
    eng::Ref<eng::Transform> _imageHolder;
    eng::Ref<eng::GameObject> _closeButton;
    eng::Ref<eng::ui::Button> _acceptButton;
    eng::Ref<GUITimer> _closeTimer;
    eng::Ref<eng::Transform> _imageT;
    std::string _defaultButtonText;
    bool _open = false;
};
