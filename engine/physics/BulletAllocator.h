#pragma once
// Bullet's own allocations (bodies, shapes, constraints, broadphase proxies and tree nodes) come
// from free lists of small blocks, so adding and removing bodies stops reaching the heap once a
// scene has warmed up. Its working arrays (islands, solver batches) come from free lists of
// power-of-two blocks up to 256 KB with a few of each size kept in reserve, so an array that
// grows to a new peak mid-game takes a kept block instead of reaching the heap. Installed with
// the first physics world and kept for the process; blocks Bullet took before it, and larger
// ones, go through the C heap as Bullet's default does.
#include <cstddef>

namespace eng {

class BulletAllocator {
public:
    static void Install();
    // Tops up the free list of every large block size to `blocks` (made now, while a world is
    // being set up, rather than mid-game).
    static void ReserveLarge(int blocks);
    // Small blocks handed out and not given back (for tests).
    static size_t LiveBlocks();
    // Large blocks waiting on the free list of the size that holds `size` bytes, or 0 when that
    // size goes to the heap (for tests).
    static size_t FreeLargeBlocks(size_t size);

private:
    static void* Allocate(size_t size, int alignment);
    static void Free(void* block);
};

}  // namespace eng
