#!/usr/bin/env bash
# Builds the Debian package of mzreader in build-package/ and checks it:
#   ./scripts/package.sh
# The build has no tests and takes Debian's hardening flags (dpkg-buildflags); warnings are errors
# when CI=true. cpack -G DEB makes build-package/mzreader_VERSION_ARCH.deb, and
# tests/package/check_package.sh checks it: its files, lintian, appstreamcli, desktop-file-validate,
# the installed mzreader-cli on a corpus novel and the installed reader opening one.
# MZ_JOBS sets the number of build jobs (default: every processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-package"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZ_WERROR="$werror" \
  -DMZ_BUILD_TESTS=OFF -DMZ_BUILD_GUI_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"${MZ_JOBS:-$(nproc)}"
rm -f "$build"/mzreader_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/mzreader_*.deb)
echo "package: $deb"
"$root/tests/package/check_package.sh" "$deb" "${MZ_CORPUS_DIR:-$root/tests/corpus}"
