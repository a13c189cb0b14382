#!/usr/bin/env bash
# Sets up, builds and runs every test. SANITIZE=1 runs them under AddressSanitizer and UBSan;
# CLANG=1 builds them with clang++ (see build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=$(./scripts/build.sh | tail -n 1)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Leaks inside the system's GL and audio drivers are theirs, not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600
