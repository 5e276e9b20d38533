#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent and non-interactive; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3 ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-translations-l10n libxcb1-dev
  libsqlite3-dev sqlite3
  libssl-dev libcurl4-openssl-dev libxml2-dev
  zlib1g-dev libminizip-dev libjpeg-dev libtiff-dev libpng-dev
  libboost-regex-dev
  libhunspell-dev hunspell-cs
  libreoffice-writer-nogui poppler-utils
  fonts-dejavu-core fonts-liberation2 libxml2-utils
  xvfb xauth
  valgrind
  xdg-utils cups-client
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
