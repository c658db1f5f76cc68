#!/usr/bin/env bash
# Installs every Debian package that building, running and testing mzreader needs.
# Idempotent: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-base-dev-tools
  libgl-dev libxcb1-dev libxkbcommon-dev libfontconfig-dev
  libpcre2-dev libespeak-ng-dev espeak-ng-data libpcaudio-dev libasound2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool openbox fonts-wqy-microhei imagemagick
  x11-utils
  qt6-translations-l10n
  ripgrep hyperfine jq time
  desktop-file-utils
  dpkg-dev lintian appstream man-db
  xdg-utils libglib2.0-bin
  clang libclang-rt-14-dev
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng libsndfile1-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
