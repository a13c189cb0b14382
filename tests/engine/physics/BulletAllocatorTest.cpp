// Bullet's working arrays come from kept blocks: a size freed is handed out again, a world keeps
// a reserve of each size, and what the lists cannot hold still works through the heap.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(BulletAllocatorTest, LargeBlocksComeFromTheReserveAndGoBackToIt) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<PhysicsModule>();  // installs the allocator; the world's own arrays are taken
    const size_t reserve = static_cast<size_t>(PhysicsSettings::Get().pools.largeBlocks);
    BulletAllocator::ReserveLarge(static_cast<int>(reserve));  // as the next world would
    struct Case {
        size_t bytes;
        bool kept;  // served by the large lists
    };
    const Case cases[] = {
        {2049, true}, {4096, true}, {4097, true}, {100000, true}, {256 * 1024, true},
        {256 * 1024 + 1, false}, {2048, false} /* a small block */, {3 << 20, false},
    };
    for (const Case& c : cases) {
        const size_t before = BulletAllocator::FreeLargeBlocks(c.bytes);
        if (c.kept) {
            EXPECT_GE(before, reserve) << c.bytes;
        } else {
            EXPECT_EQ(before, 0u) << c.bytes;
        }
        void* a = btAlignedAlloc(c.bytes, 16);
        ASSERT_NE(a, nullptr) << c.bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << c.bytes;
        std::memset(a, 0xAB, c.bytes);  // the whole size is writable (the sanitizer build checks)
        if (c.kept) {
            EXPECT_EQ(BulletAllocator::FreeLargeBlocks(c.bytes), before - 1) << c.bytes;
        }
        btAlignedFree(a);
        EXPECT_EQ(BulletAllocator::FreeLargeBlocks(c.bytes), before) << c.bytes;
        if (c.kept) {
            void* again = btAlignedAlloc(c.bytes, 16);
            EXPECT_EQ(again, a) << "the freed block is handed out again: " << c.bytes;
            btAlignedFree(again);
        }
    }
    // Past the reserve a size still comes (made fresh), and every block freed is kept.
    const size_t bytes = 8000;
    const size_t kept = BulletAllocator::FreeLargeBlocks(bytes);
    std::vector<void*> taken;
    for (size_t i = 0; i < kept + 3; ++i) taken.push_back(btAlignedAlloc(bytes, 16));
    for (void* b : taken) ASSERT_NE(b, nullptr);
    EXPECT_EQ(BulletAllocator::FreeLargeBlocks(bytes), 0u);
    for (void* b : taken) btAlignedFree(b);
    EXPECT_EQ(BulletAllocator::FreeLargeBlocks(bytes), kept + 3);
    // A block aligned wider than the lists' grain goes to the heap and comes back from it.
    void* wide = btAlignedAlloc(10000, 64);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    btAlignedFree(wide);
    EXPECT_EQ(BulletAllocator::FreeLargeBlocks(bytes), kept + 3);
}

}  // namespace
}  // namespace physics_test
