#pragma once
// Marks an object the pool handed out, so a return knows it from one placed in the scene. A copy
// made by Instantiate belongs to no pool (its pool index stays -1).
#include <cstdint>

#include "engine/core/Component.h"

namespace eng {

class PoolMember : public Component {
    ENG_COMPONENT(PoolMember, Component)
public:
    bool InPool() const { return _inPool; }
    int PoolIndex() const { return _pool; }

private:
    friend class ObjectPool;
    int _pool = -1;
    uint32_t _serial = 0;  // bumped by every take and return; a delayed return of an old serial is stale
    bool _inPool = false;
};

}  // namespace eng
