#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS [JOBS]
#   TARGET   one of: catalogue placement levellist monsters roles tmx plist fnt
#            pvrccz png settings inputscript (or "list")
#   SECONDS  total fuzzing time (default 600)
# Builds the clang fuzz tree in build-fuzz/ (ASan + UBSan) on first use. New
# inputs that widen coverage go to build-fuzz/corpus/TARGET (seeded from the
# committed corpus, which stays small); every crash, leak or timeout found is
# copied to fuzz/crashers/TARGET/, where ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(catalogue placement levellist monsters roles tmx plist fnt pvrccz png settings inputscript)
target="${1:-}"
seconds="${2:-600}"
if [ -z "$target" ] || [ "$target" = list ]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS]; targets: ${targets[*]}"
  [ "$target" = list ] && exit 0 || exit 2
fi
if [[ ! " ${targets[*]} " =~ " ${target} " ]]; then
  echo "fuzz: unknown target $target (one of: ${targets[*]})" >&2
  exit 2
fi

dir="${FUZZ_BUILD_DIR:-build-fuzz}"
mkdir -p "$dir"
# Several runs may start at once: one of them configures and builds at a time.
(
  flock 9
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFL_FUZZ=ON \
      -DFL_WERROR=OFF -DFL_BUILD_TESTS=OFF -DFL_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$dir" --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-6}" >/dev/null
) 9>"$dir/.build-lock"

work="$dir/corpus/$target"
artifacts="$dir/artifacts/$target"
mkdir -p "$work" "$artifacts" "fuzz/crashers/$target"
cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
echo "fuzz: $target for ${seconds}s"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=1048576 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" || status=$?
found=0
for f in "$artifacts"/*; do
  [ -e "$f" ] || continue
  cp "$f" "fuzz/crashers/$target/"
  echo "fuzz: kept $(basename "$f") in fuzz/crashers/$target"
  found=1
done
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  echo "fuzz: $target found a fault (exit $status)" >&2
  exit 1
fi
echo "fuzz: $target ran ${seconds}s with no fault"
