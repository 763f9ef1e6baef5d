#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Windows version record with llvm-rc and checks what Explorer would show of it:
# the numeric and the text versions, the product and internal names, the company, the
# description and the copyright.
# Usage: check_version_resource.sh LLVM_RC RC_FILE RES_FILE VERSION PRODUCT MAKER DESCRIPTION COPYRIGHT
set -euo pipefail
llvm_rc=$1 rc_file=$2 res_file=$3 version=$4 product=$5 maker=$6 description=$7 copyright=$8

fail() {
    echo "version resource: $*" >&2
    exit 1
}

# rc.exe and windres read the file as UTF-8 because of its code_page pragma; llvm-rc ignores
# the pragma (llvm/llvm-project#63426) and must be told. The "--" matters: llvm-rc also takes
# "/x" options, so a path such as /check/... would otherwise be read as the /c option.
grep -qx '#pragma code_page(65001)' "$rc_file" || fail "$rc_file does not declare itself UTF-8"
"$llvm_rc" -no-preprocess -c 65001 -fo "$res_file" -- "$rc_file" || fail "llvm-rc rejects $rc_file"

# Bytes as " xx" each, so that a match always starts on a byte.
hex() { od -An -v -tx1 | tr -d '\n' | tr -s ' '; }
body=$(hex <"$res_file")

# A version string is its UTF-16 key, a NUL, padding to four bytes, then the UTF-16 value and NUL.
expect_string() {
    local key value
    key=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | hex)
    value=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | hex)
    grep -Eq "${key} 00 00( 00 00)?${value} 00 00" <<<"$body" ||
        fail "$1 is not \"$2\""
}
expect_string FileVersion "$version"
expect_string ProductVersion "$version"
expect_string ProductName "$product"
expect_string InternalName "$product"
expect_string CompanyName "$maker"
expect_string FileDescription "$description"
expect_string LegalCopyright "$copyright"

# The fixed part: signature 0xFEEF04BD, structure version 1.0, then file and product version
# as two 32-bit words each, major.minor and patch.tweak.
IFS=. read -r -a parts <<<"$version"
while [ ${#parts[@]} -lt 4 ]; do parts+=(0); done
word() { printf ' %02x %02x %02x %02x' $(($2 & 255)) $(($2 >> 8)) $(($1 & 255)) $(($1 >> 8)); }
numbers="$(word $((10#${parts[0]})) $((10#${parts[1]})))$(word $((10#${parts[2]})) $((10#${parts[3]})))"
grep -q " bd 04 ef fe 00 00 01 00${numbers}${numbers}" <<<"$body" ||
    fail "the numeric FILEVERSION/PRODUCTVERSION do not read $version"
echo "version resource: $version, $product, $maker, $description, $copyright"
