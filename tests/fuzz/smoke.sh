#!/usr/bin/env bash
# A short fuzzing run for ./test: builds the fuzz targets with clang in a build folder of their own and
# runs each over its seed corpus for a few thousand inputs. New inputs go to a temporary folder, never
# into the committed corpus.
# usage: smoke.sh <source dir> <build dir> <clang> <clang++> <target>...
set -euo pipefail
src=$1 build=$2 cc=$3 cxx=$4
shift 4
runs=${MERROW_FUZZ_RUNS:-2000}

if [ ! -f "$build/CMakeCache.txt" ]; then
  if ! cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERROW_SANITIZE=ON -DMERROW_FUZZ=ON \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$build.configure.log" 2>&1; then
    echo "fuzz smoke: no clang build could be configured (see $build.configure.log); skipped"
    rm -rf "$build"
    exit 77
  fi
fi
cmake --build "$build" --target "$@" -j "${MERROW_FUZZ_JOBS:-4}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "$@"; do
  corpus="$src/tests/fuzz/corpus/${target#fuzz_}"
  mkdir -p "$work/$target"
  "$build/tests/fuzz/$target" -runs="$runs" -max_total_time=60 -artifact_prefix="$build/$target-" "$work/$target" "$corpus"
done
