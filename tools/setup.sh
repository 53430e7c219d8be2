#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's archive (only what is
# missing), then configures and builds into ./build. Used by run.sh (the program only) and
# test.sh (everything).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-gtk-platformtheme
  libsqlite3-dev sqlite3 libsodium-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation poppler-utils zbar-tools xvfb xauth libxml2-utils
  exfat-fuse exfatprogs dosfstools fusefat
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Asennetaan puuttuvat paketit: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/korvio-ccache}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
# BUILD_TARGET builds one target only (run.sh: the program); unset, everything is built.
if [ -n "${BUILD_TARGET:-}" ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$BUILD_TARGET"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi

# The camt.054 samples that the notification-import tests read (public test files of a
# Debian package, fetched, never committed). Without them those tests say they skipped.
if [ -z "${BUILD_TARGET:-}" ] && ! ls "$BUILD_DIR"/testdata/camt054/camt.054*.xml >/dev/null 2>&1; then
  tools/hae-camt054-naytteet.sh "$BUILD_DIR/testdata/camt054" ||
    echo "camt.054-näytteitä ei saatu; tuontitestit ohittavat ne"
fi
