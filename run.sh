#!/usr/bin/env bash
# Sets everything up (packages, build) and starts Korvio Tilaustenkäsittely.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec build/bin/korvio-tilaus "$@"
