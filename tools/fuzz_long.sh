#!/usr/bin/env bash
# The long fuzzing run: builds the fuzz targets with clang (build/fuzz) and runs each for at least
# RUNS inputs (default ten million), split over JOBS parallel jobs (default: the cores), each job
# starting from the committed seeds. New inputs go to build/fuzz/work/<target>, crashes to
# build/fuzz/<target>-crash-*; the committed corpus is never written. Prints one line per target.
# MAX_LEN caps the length of the inputs (libFuzzer's default: the longest seed).
# usage: tools/fuzz_long.sh [target...]   (default: every target)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
runs=${RUNS:-10000000}
jobs=${JOBS:-$(nproc)}
max_len=()
if [ -n "${MAX_LEN:-}" ]; then
  max_len=(-max_len="$MAX_LEN")
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_profile fuzz_episod_records fuzz_max_anim fuzz_scene_twin fuzz_episod_twin fuzz_xml_loaders)
fi

"$root/tools/bootstrap"
# Optimised a little: the sanitizers stay, and the run goes several times faster than at -O0.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERROW_SANITIZE=ON -DMERROW_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$build" --target "${targets[@]}"

per_job=$(((runs + jobs - 1) / jobs))
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
for target in "${targets[@]}"; do
  work="$build/work/$target"
  mkdir -p "$work"
  start=$(date +%s)
  (cd "$work" && "$build/tests/fuzz/$target" -jobs="$jobs" -workers="$jobs" -runs="$per_job" "${max_len[@]}" \
    -artifact_prefix="$build/$target-" "$work" "$root/tests/fuzz/corpus/${target#fuzz_}" >/dev/null 2>&1) || true
  crashes=$(find "$build" -maxdepth 1 -name "$target-*" | wc -l)
  echo "$target: $((per_job * jobs)) inputs over $jobs jobs in $(($(date +%s) - start)) s, $crashes crash files"
done
