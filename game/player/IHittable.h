#pragma once
// Something the second controller's dig can damage.
class IHittable {
public:
    virtual ~IHittable() = default;
    virtual void TakeDamage(int damage) = 0;
};
