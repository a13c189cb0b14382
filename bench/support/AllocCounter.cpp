#include "bench/support/AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

// The bench executables define the C allocator's entry points, so every library they load
// (Bullet, the C++ runtime's operator new, ...) allocates through here; the real work is done by
// glibc's own entry points. Benchmarks never build with the sanitizers, which bring their own.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);
}

namespace {
std::atomic<size_t> g_allocs{0};
inline void Count() { g_allocs.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace bench_support {
size_t Allocations() { return g_allocs.load(std::memory_order_relaxed); }
}  // namespace bench_support

extern "C" {
void* malloc(size_t n) noexcept {
    Count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
    // A shrink or grow may move the block: every call that keeps a block counts.
    if (n) Count();
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t alignment, size_t n) noexcept {
    Count();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) noexcept {
    Count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) noexcept {
    Count();
    return __libc_memalign(4096, n);
}
}
