#!/usr/bin/env bash
# usage: test_program_libraries.sh <program>
# The program loads the transfer library (libcurl, and with it a second TLS
# stack, Kerberos, LDAP, SSH and a dozen more) only at its first transfer,
# and the system's network information (the toolkit's network library, with
# Kerberos and the proxy library) only when a transfer asks whether the
# computer is online, the crypto library only at its first digest or
# signature, the XML library at the first SOAP envelope or reply, the JPEG
# and the TIFF library at the first picture of their format, the zip library
# at the first archive written and the database library when a lexicon is
# first opened: none of them is among the libraries every start loads. The
# regular expressions' and the spelling library are linked into the program
# itself. Its own relative relocations are stored packed (the loader reads
# some 11 kB of them at each start instead of 1.2 MB).
set -uo pipefail
program="$1"
needed="$(readelf -d "$program" 2>&1)" || { echo "FAILED: readelf cannot read $program: $needed"; exit 1; }
grep -q '(NEEDED)' <<<"$needed" || { echo "FAILED: $program names no libraries at all"; exit 1; }
status=0
for lib in libcurl libssl libcrypto libxml2 libsqlite3 libtiff libjpeg libminizip libgnutls libldap libssh2 libkrb5 librtmp libQt6Network libgssapi_krb5 libproxy libboost_regex libhunspell; do
  if grep -E "\(NEEDED\).*\[${lib}[.-]" <<<"$needed"; then
    echo "FAILED: every start of $(basename "$program") loads ${lib}"
    status=1
  fi
done
if ! grep -q '(RELR)' <<<"$needed"; then
  echo "FAILED: the relative relocations of $(basename "$program") are not packed (no RELR table)"
  status=1
fi
[ "$status" -eq 0 ] && echo "$(basename "$program") loads neither the transfer library, the network information, the crypto, the XML, the picture, the zip nor the database library at its start, and has the regular expressions and the spelling in itself"
exit "$status"
