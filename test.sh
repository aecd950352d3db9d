#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. SANITIZE=1 uses the ASan+UBSan build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
if [ "${SANITIZE:-0}" = 1 ]; then dir="${BUILD_DIR:-build-asan}"; else dir="${BUILD_DIR:-build}"; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" "$@"
