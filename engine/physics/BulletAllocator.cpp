#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng {

namespace {
constexpr size_t kGrain = 16;             // block alignment and size step
constexpr size_t kLargest = 2048;         // larger requests go to the C heap
constexpr size_t kClasses = kLargest / kGrain;
constexpr size_t kSlabBytes = 256 * 1024;
constexpr size_t kLargeSmallest = 4096;  // class 0; each class doubles
constexpr size_t kLargeClasses = 7;      // up to 256 KB
// A large block's class sits in the word before it, where a heap block keeps its real pointer;
// user-space pointers never carry these top bits, so the two cannot be confused on a free.
constexpr uint64_t kLargeTag = 0xB1A7000000000000ull;
constexpr uint64_t kTagMask = 0xFFFF000000000000ull;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    FreeBlock* free[kClasses + 1] = {};
    std::vector<char*> slabs;  // sorted by address
    char* carve = nullptr;     // the unused rest of the newest slab
    size_t carveLeft = 0;
    size_t live = 0;
    FreeBlock* largeFree[kLargeClasses] = {};
    size_t largeFreeCount[kLargeClasses] = {};
    bool installed = false;
};

Pool& ThePool() {
    static Pool* p = new Pool;  // never destroyed: Bullet may free blocks during static teardown
    return *p;
}

// Each small block carries its class in the grain before it, so a free knows its list.
void* TakeSmall(Pool& p, size_t cls) {
    if (FreeBlock* b = p.free[cls]) {
        p.free[cls] = b->next;
        return b;
    }
    const size_t bytes = kGrain + cls * kGrain;
    if (p.carveLeft < bytes) {
        char* slab = static_cast<char*>(std::aligned_alloc(kGrain, kSlabBytes));
        if (!slab) return nullptr;
        p.slabs.insert(std::upper_bound(p.slabs.begin(), p.slabs.end(), slab), slab);
        p.carve = slab;
        p.carveLeft = kSlabBytes;
    }
    char* block = p.carve;
    p.carve += bytes;
    p.carveLeft -= bytes;
    *reinterpret_cast<size_t*>(block) = cls;
    return block + kGrain;
}

// The large class holding `size` bytes, or kLargeClasses when it goes to the heap.
size_t LargeClass(size_t size) {
    size_t cls = 0;
    for (size_t bytes = kLargeSmallest; cls < kLargeClasses; ++cls, bytes *= 2)
        if (size <= bytes) return cls;
    return kLargeClasses;
}

void* NewLarge(size_t cls) {
    char* raw = static_cast<char*>(std::aligned_alloc(kGrain, kGrain + (kLargeSmallest << cls)));
    if (!raw) return nullptr;
    char* block = raw + kGrain;
    reinterpret_cast<uint64_t*>(block)[-1] = kLargeTag | cls;
    return block;
}

void PushLarge(Pool& p, void* block, size_t cls) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.largeFree[cls];
    p.largeFree[cls] = b;
    ++p.largeFreeCount[cls];
}

bool Owns(const Pool& p, const void* block) {
    const char* c = static_cast<const char*>(block);
    auto it = std::upper_bound(p.slabs.begin(), p.slabs.end(), c,
                               [](const char* a, const char* b) { return a < b; });
    if (it == p.slabs.begin()) return false;
    --it;
    return c < *it + kSlabBytes;
}

// Bullet's default layout: the C heap's pointer kept just before the aligned block.
void* HeapAllocate(size_t size, int alignment) {
    const size_t align = static_cast<size_t>(std::max(alignment, static_cast<int>(sizeof(void*))));
    char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
    if (!real) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(real + sizeof(void*));
    start = (start + align - 1) & ~(static_cast<uintptr_t>(align) - 1);
    char* aligned = reinterpret_cast<char*>(start);
    reinterpret_cast<void**>(aligned)[-1] = real;
    return aligned;
}
void HeapFree(void* block) { std::free(static_cast<void**>(block)[-1]); }
}  // namespace

void BulletAllocator::Install() {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    if (p.installed) return;
    p.installed = true;
    btAlignedAllocSetCustomAligned(&BulletAllocator::Allocate, &BulletAllocator::Free);
}

void BulletAllocator::ReserveLarge(int blocks) {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    for (size_t cls = 0; cls < kLargeClasses; ++cls)
        while (p.largeFreeCount[cls] < static_cast<size_t>(std::max(blocks, 0))) {
            void* block = NewLarge(cls);
            if (!block) return;
            PushLarge(p, block, cls);
        }
}

size_t BulletAllocator::FreeLargeBlocks(size_t size) {
    const size_t cls = LargeClass(size);
    if (size <= kLargest || cls == kLargeClasses) return 0;
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.largeFreeCount[cls];
}

size_t BulletAllocator::LiveBlocks() {
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.live;
}

void* BulletAllocator::Allocate(size_t size, int alignment) {
    if (size == 0) size = 1;
    if (static_cast<size_t>(alignment) > kGrain) return HeapAllocate(size, alignment);
    if (size > kLargest) {
        const size_t cls = LargeClass(size);
        if (cls == kLargeClasses) return HeapAllocate(size, alignment);
        Pool& p = ThePool();
        std::lock_guard<std::mutex> guard(p.lock);
        if (FreeBlock* b = p.largeFree[cls]) {
            p.largeFree[cls] = b->next;
            --p.largeFreeCount[cls];
            return b;
        }
        void* block = NewLarge(cls);
        return block ? block : HeapAllocate(size, alignment);
    }
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    void* block = TakeSmall(p, (size + kGrain - 1) / kGrain);
    if (!block) return HeapAllocate(size, alignment);
    ++p.live;
    return block;
}

void BulletAllocator::Free(void* block) {
    if (!block) return;
    Pool& p = ThePool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        if (Owns(p, block)) {
            const size_t cls = *reinterpret_cast<size_t*>(static_cast<char*>(block) - kGrain);
            auto* b = static_cast<FreeBlock*>(block);
            b->next = p.free[cls];
            p.free[cls] = b;
            --p.live;
            return;
        }
        const uint64_t tag = reinterpret_cast<const uint64_t*>(block)[-1];
        if ((tag & kTagMask) == kLargeTag) {
            PushLarge(p, block, static_cast<size_t>(tag & ~kTagMask));
            return;
        }
    }
    HeapFree(block);
}

}  // namespace eng
