#!/usr/bin/env bash
# Runs one fuzz harness of tests/fuzz under clang's libFuzzer with AddressSanitizer and UBSan.
#
#   tools/fuzz.sh <name> [seconds]      e.g. tools/fuzz.sh csv 1800   (default 600 seconds)
#
# <name> is one of the harnesses (runtime, sql, oma, csv, leikepoyta, doskortisto,
# tekstituonti, lomake, camt054, tilasto, myyjakortisto, rekkortisto, dosavoimet, laskutuonti,
# perheliitos, merkistot, perheoma, maksuyhdistys, tilaustiedostot, palautus, kuori,
# siirtotietokanta, lahetesiirto, osapuolihaku, tilinumero, kortistoyhdistys, varastotarkistus,
# suorituspaivakirja, vuosiviitteet, sepatunnisteet, muistutusluvut, kirjoitettunimi, tyomerkki; "fuzz_" in
# front is allowed). Installs clang and the libFuzzer
# runtime from Debian when missing, builds the harness in a tree of its own (build-fuzz, or
# $FUZZ_BUILD_DIR) and runs it from its seed corpus tests/fuzz/corpus/<name>.
# New inputs that add coverage go to build-fuzz/corpus/<name>; an input that crashes, hangs,
# runs out of memory or breaks a promise is kept in fuzz-failures/<name>/ (named at the end).
# Copy such an input into tests/fuzz/corpus/<name>/ once it is mended: the ordinary test
# run replays that folder. Extra libFuzzer options can follow in FUZZ_OPTIONS.
set -euo pipefail
cd "$(dirname "$0")/.."

HARNESSES=(runtime sql oma csv leikepoyta doskortisto tekstituonti lomake camt054 tilasto myyjakortisto
  rekkortisto dosavoimet laskutuonti perheliitos merkistot perheoma maksuyhdistys tilaustiedostot palautus kuori
  siirtotietokanta lahetesiirto osapuolihaku tilinumero kortistoyhdistys varastotarkistus suorituspaivakirja
  vuosiviitteet sepatunnisteet muistutusluvut kirjoitettunimi tyomerkki)
if [ $# -lt 1 ]; then
  echo "käyttö: $0 <${HARNESSES[*]}> [sekunnit]" >&2
  exit 2
fi
name=${1#fuzz_}
seconds=${2:-600}
if [[ ! " ${HARNESSES[*]} " =~ " ${name} " ]]; then
  echo "tuntematon harness '$1': ${HARNESSES[*]}" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "sekunnit on kokonaisluku: '$seconds'" >&2
  exit 2
fi

# clang and libFuzzer's runtime (on Debian 12 the libFuzzer library comes with
# libclang-rt-14-dev, which libclang-rt-dev depends on).
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
if ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
  need+=(libclang-rt-dev)
fi
if ((${#need[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
LAUNCHER=${FUZZ_LAUNCHER:-$(command -v ccache || true)}
# Several harnesses may be started at once: one of them builds in the tree at a time.
mkdir -p "$BUILD_DIR"
(
  flock 9
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVIO_FUZZ=ON \
      ${LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$LAUNCHER}
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "fuzz_$name"
) 9>"$BUILD_DIR/.rakennus.lock"

# Absolute paths: a harness opens a company, and the program works in the company's folder.
seeds=$PWD/tests/fuzz/corpus/$name
work=$(realpath -m "$BUILD_DIR/corpus/$name")
failures=$PWD/fuzz-failures/$name
mkdir -p "$work" "$failures"
echo "Ajetaan fuzz_$name $seconds s; kaatavat syötteet kansioon $failures/"
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  "$BUILD_DIR/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$failures/" ${FUZZ_OPTIONS:-} \
  "$work" "$seeds" || status=$?
if ls "$failures"/* >/dev/null 2>&1; then
  echo "Kaatavia syötteitä: $failures/"
  ls -l "$failures"
fi
exit $status
