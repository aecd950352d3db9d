#!/usr/bin/env bash
# Soak: every level, in the sanitizer build, under seeded random touches and
# keys for a few thousand frames each. Fails on any sanitizer report, crash,
# non-zero exit or error-level log line. Not part of ./test.sh (it takes long).
#   SOAK_FRAMES   frames per level (default 3000)
#   SOAK_SEED     seed of the inputs and of the game (default 1)
#   SOAK_JOBS     levels run side by side (default 4)
#   SOAK_LEVELS   levels to run, e.g. "cl:1 md_battle:3" (default: all 60)
#   SOAK_RENDER=1 draw every frame too (slower; exercises the renderer)
#   BUILD_DIR     the sanitizer build (default build-asan; built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${SOAK_FRAMES:-3000}"
seed="${SOAK_SEED:-1}"
jobs="${SOAK_JOBS:-4}"
dir="${BUILD_DIR:-build-asan}"

if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFL_SANITIZE=ON >/dev/null
fi
cmake --build "$dir" -j "${SOAK_BUILD_JOBS:-6}" --target fuselark fl_content >/dev/null
game="$dir/fuselark"

levels=()
if [ -n "${SOAK_LEVELS:-}" ]; then
  read -r -a levels <<<"$SOAK_LEVELS"
else
  for s in cl md bc; do for n in $(seq 1 12); do levels+=("$s:$n"); done; done
  for s in cl_battle md_battle bc_battle; do for n in $(seq 1 8); do levels+=("$s:$n"); done; done
fi
roles=(vampire zombie smurf viking)

out="$(mktemp -d "${TMPDIR:-/tmp}/fuselark-soak.XXXXXX")"
echo "soak: ${#levels[@]} levels x $frames frames, seed $seed, $jobs at a time; logs in $out"

# Seeded random input: touches that drag across the view (the pad sits at the
# bottom left, the bomb button at the bottom right) and key presses.
make_input() {  # level-index seed frames width height
  awk -v idx="$1" -v seed="$2" -v frames="$3" -v w="$4" -v h="$5" 'BEGIN {
    srand(seed * 1000 + idx);
    split("left right up down space escape enter back a s d w", keys, " ");
    f = 30;
    while (f < frames) {
      if (rand() < 0.3) {
        k = keys[int(rand() * 12) + 1];
        printf "%d key-down %s\n%d key-up %s\n", f, k, f + 1 + int(rand() * 30), k;
      } else {
        id = 1 + int(rand() * 2);
        x = int(rand() * w); y = int(rand() * h);
        printf "%d touch-down %d %d %d\n", f, id, x, y;
        n = int(rand() * 6);
        for (i = 1; i <= n; i++) {
          x += int(rand() * 160) - 80; y += int(rand() * 160) - 80;
          printf "%d touch-move %d %d %d\n", f + i * 3, id, x, y;
        }
        printf "%d touch-up %d %d %d\n", f + n * 3 + 1 + int(rand() * 40), id, x, y;
      }
      f += 5 + int(rand() * 60);
    }
  }' | sort -n -s -k1,1
}

run_level() {  # index level
  local idx="$1" level="$2"
  local role="${roles[$((idx % 4))]}"
  local tag="${level/:/_}"
  local input="$out/$tag.input" log="$out/$tag.log" data="$out/$tag.data"
  make_input "$idx" "$seed" "$frames" 1280 800 >"$input"
  local extra=()
  [ "${SOAK_RENDER:-0}" = 1 ] && extra+=(--render-all)
  local status=0
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$game" --headless --level "$level" --role "$role" --seed "$((seed + idx))" --frames "$frames" \
      --input "$input" --data-dir "$data" "${extra[@]}" >"$log" 2>&1 || status=$?
  local why=""
  if [ "$status" -ne 0 ]; then why="exit status $status"; fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined|Leak)' "$log"; then
    why="${why:+$why, }sanitizer report"
  fi
  if grep -q '\] \[error\] ' "$log"; then why="${why:+$why, }error log line"; fi
  if [ -n "$why" ]; then
    echo "soak: FAIL $level ($role): $why; see $log"
    return 1
  fi
  echo "soak: ok   $level ($role)"
}
failed=0
idx=0
pids=()
for level in "${levels[@]}"; do
  run_level "$idx" "$level" &
  pids+=($!)
  idx=$((idx + 1))
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
if [ "$failed" -ne 0 ]; then
  echo "soak: $failed of ${#levels[@]} levels failed (logs in $out)" >&2
  exit 1
fi
echo "soak: all ${#levels[@]} levels passed"
rm -rf "$out"
