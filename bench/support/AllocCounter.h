#pragma once
// Counts heap allocations made by this process, so a benchmark can report allocations per frame.
// Counted at the malloc level (malloc, calloc, realloc and the aligned forms), so the libraries'
// own allocations count too, not only operator new.
#include <cstddef>

namespace bench_support {
size_t Allocations();
}
