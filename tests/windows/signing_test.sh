#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signing as a distributor would: a throw-away self-signed code-signing certificate, made here
# and removed afterwards, given to scripts/windows through its environment. quorvel.exe, the
# installer and the uninstaller it writes carry valid signatures, and the signed installer still
# installs and uninstalls under Wine.
# Usage: signing_test.sh SOURCE-TREE WINE-PREFIX VERSION
# (SOURCE-TREE: a tree already built once, by reproducible_test.sh, so that this build relinks.)
set -uo pipefail
tree=$1 wine_prefix=$2 version=$3
tools=(openssl osslsigncode)
source "$(dirname "$0")/wine_session.sh"

key=$work/key
mkdir -m 700 "$key"
head -c 24 /dev/urandom | base64 >"$key/password"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Quorvel throw-away test signer" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$key/key.pem" -out "$key/certificate.pem" 2>/dev/null &&
    openssl pkcs12 -export -inkey "$key/key.pem" -in "$key/certificate.pem" -out "$key/signer.p12" \
        -passout "file:$key/password" ||
    { echo "FAIL: openssl could not make a certificate"; exit 1; }

build=$tree/build/windows
QUORVEL_SIGN_PKCS12=$key/signer.p12 QUORVEL_SIGN_PASSWORD_FILE=$key/password \
    bash "$tree/scripts/windows" --no-tests >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; echo "FAIL: the signed build failed"; exit 1; }

verify() {  # verify FILE: a valid signature by the throw-away certificate
    osslsigncode verify -CAfile "$key/certificate.pem" -in "$1" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log"; return 1; }
}
setup=$build/quorvel-$version-setup.exe
check "quorvel.exe is signed" verify "$build/quorvel.exe"
check "the installer is signed" verify "$setup"
check "the zip holds the signed quorvel.exe" \
    cmp -s "$build/quorvel.exe" <(unzip -p "$build/quorvel-$version-win64.zip" "Quorvel-$version/quorvel.exe")
check "SHA256SUMS covers the signed downloads" bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS' - "$build"

folder="$WINEPREFIX/drive_c/Program Files/Quorvel"
"$WINE" "$setup" /S
status=$?
check "the signed installer installs silently ($status)" test "$status" -eq 0
check "the installed quorvel.exe is the signed one" cmp -s "$folder/quorvel.exe" "$build/quorvel.exe"
check "the uninstaller it wrote is signed" verify "$folder/uninstall.exe"
"$WINE" 'C:\Program Files\Quorvel\uninstall.exe' /S
status=$?
for _ in $(seq 300); do [ -e "$folder" ] || break; sleep 0.1; done
check "the signed uninstaller removes it ($status)" test ! -e "$folder"

[ "$failures" -eq 0 ]
