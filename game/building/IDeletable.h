#pragma once
// Something build mode's delete may remove.
class IDeletable {
public:
    virtual ~IDeletable() = default;
    virtual void Delete() = 0;
};
