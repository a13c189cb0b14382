#pragma once
// Something that can be set off two ways: the ordinary activation (an explosive's countdown) and
// the alternative one (at once). Projectiles hold it as a plain object and cast at run time.
class IActivatableWithAlt {
public:
    virtual ~IActivatableWithAlt() = default;
    virtual void Activate() = 0;
    virtual void AltActivate() = 0;
};
