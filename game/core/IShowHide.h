#pragma once
// Something a scene hook shows and hides (a trigger the player walks into, a feedback pair).
class IShowHide {
public:
    virtual ~IShowHide() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
