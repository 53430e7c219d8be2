#!/usr/bin/env bash
# Sets everything up (packages, build) and starts Korvio Tilaustenkäsittely.
set -euo pipefail
cd "$(dirname "$0")"
# Only the program is built here, so a first start does not wait for the tests and
# benchmarks; ninja shows its progress as it goes. ./test.sh builds everything.
BUILD_TARGET=korvio-tilaus tools/setup.sh
exec build/bin/korvio-tilaus "$@"
