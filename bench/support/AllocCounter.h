#pragma once
// Counts heap allocations made by this process, so a benchmark can report allocations per frame.
#include <cstddef>

namespace bench_support {
size_t Allocations();
}
