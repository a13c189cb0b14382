#pragma once
// The timed loop of a frame benchmark: a few warm frames, then one frame per iteration, with the
// heap allocations per frame reported as "allocs_per_frame".
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "bench/support/AllocCounter.h"

namespace bench_support {

template <class F>
void MeasureFrames(benchmark::State& state, F&& frame, int warmFrames = 10) {
    for (int i = 0; i < warmFrames; ++i) frame();
    size_t before = Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(Allocations() - before) / static_cast<double>(frames) : 0.0;
}

}  // namespace bench_support
