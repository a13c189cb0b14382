#pragma once
// Something set up on demand by an InitableCaller of the scene.
class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
};
