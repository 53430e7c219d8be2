#!/usr/bin/env bash
# Fetches the public camt.054 sample notifications that Debian's
# tryton-modules-account-payment-sepa package ships, for the notification-import tests:
# downloads the package with apt-get and unpacks only its sample files into the folder
# given (nothing is installed). Exits non-zero when the package cannot be had.
set -euo pipefail
kohde=$(realpath -m "${1:?kohdekansio puuttuu}")
tyo=$(mktemp -d)
trap 'rm -rf "$tyo"' EXIT
cd "$tyo"
apt-get download tryton-modules-account-payment-sepa >/dev/null 2>&1
dpkg -x tryton-modules-account-payment-sepa_*.deb purettu
mkdir -p "$kohde"
find purettu -path '*account_payment_sepa/tests/camt.054*.xml' -exec cp {} "$kohde"/ \;
ls "$kohde"/camt.054*.xml >/dev/null
