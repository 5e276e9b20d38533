#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent and non-interactive; does nothing when all are present (the
# packages and the Czech locale).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3 ccache universal-ctags
  clang libclang-rt-14-dev lld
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
  openbox libx11-dev libxtst-dev xdotool imagemagick
  valgrind gdb
  xdg-utils cups-client
  locales
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The Czech locale (its decimal comma is what the number-format tests run
# under); generated once, kept in /etc/locale.gen for later regenerations.
ensure_czech_locale() {
  if locale -a 2>/dev/null | grep -ix 'cs_CZ\.utf-\?8' >/dev/null; then return 0; fi
  echo "Generating the locale cs_CZ.UTF-8"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    if ! grep -q '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen; then
      if grep -q '^# *cs_CZ\.UTF-8 UTF-8' /etc/locale.gen; then
        $SUDO sed -i 's/^# *\(cs_CZ\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
      else
        echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
      fi
    fi
    $SUDO locale-gen
  else
    $SUDO localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
ensure_czech_locale
