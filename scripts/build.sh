#!/usr/bin/env bash
# Configures and builds into build/<type> (Release by default; SANITIZE=1 for the sanitizer build;
# CLANG=1 builds with clang++ instead, into build/clang-<...>, the release build into build/clang).
set -euo pipefail
cd "$(dirname "$0")/.."
type="${BUILD_TYPE:-Release}"
dir="build/${type,,}"
args=(-DCMAKE_BUILD_TYPE="$type")
if [ "${SANITIZE:-0}" = 1 ]; then
  dir="build/asan"
  args=(-DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF)
fi
if [ "${CLANG:-0}" = 1 ]; then
  dir="build/clang-${dir#build/}"  # build/clang, build/clang-asan, build/clang-debug
  dir="${dir%-release}"
  args+=(-DCMAKE_CXX_COMPILER=clang++)
fi
[ -n "${CI:-}" ] && args+=(-DWARNINGS_AS_ERRORS=ON)
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" >&2
echo "$dir"
