#!/usr/bin/env bash
# Idempotent set-up: installs the Debian packages the build needs (only those
# missing), configures CMake and builds with every core.
#   BUILD_DIR   build folder (default: build, or build-asan with SANITIZE=1)
#   BUILD_TYPE  CMake build type (default: RelWithDebInfo)
#   SANITIZE=1  AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth
  libtinyxml2-dev rapidjson-dev libdeflate-dev libspng-dev libturbojpeg0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev fonts-wqy-zenhei libfreetype-dev libstb-dev libmp3lame-dev
  clang libclang-rt-14-dev
  openjdk-17-jdk-headless
  strace
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      SUDO=(sudo)
    else
      echo "setup: cannot install packages (not root and no sudo). Please install: ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! { "${SUDO[@]}" apt-get update -qq &&
         "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
    echo "setup: installing packages failed. Please install: ${missing[*]}" >&2
    exit 1
  fi
fi

SANITIZE="${SANITIZE:-0}"
if [ "$SANITIZE" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-build-asan}"
  BUILD_TYPE="${BUILD_TYPE:-Debug}"
else
  BUILD_DIR="${BUILD_DIR:-build}"
  BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi

GENERATOR=()
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  GENERATOR=(-G Ninja)
fi

cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" \
  -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DFL_SANITIZE="$([ "$SANITIZE" = 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
