#pragma once
// Bullet's own allocations (bodies, shapes, constraints, broadphase proxies and tree nodes) come
// from free lists of small blocks, so adding and removing bodies stops reaching the heap once a
// scene has warmed up. Installed with the first physics world and kept for the process; blocks
// Bullet took before it, and large ones, go through the C heap as Bullet's default does.
#include <cstddef>

namespace eng {

class BulletAllocator {
public:
    static void Install();
    // Small blocks handed out and not given back (for tests).
    static size_t LiveBlocks();

private:
    static void* Allocate(size_t size, int alignment);
    static void Free(void* block);
};

}  // namespace eng
