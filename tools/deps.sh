#!/usr/bin/env bash
# Installs the Debian packages that building and testing VEXA needs, when missing.
# Sourced by tools/play and tools/test; nothing but Debian packages is fetched.
set -euo pipefail

vexa_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "VEXA: installing Debian packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "VEXA: need root or sudo to install: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What the game needs to build (tools/play, tools/package).
VEXA_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libgl-dev)

# What the tests and benchmarks need besides (tools/test).
# python3-distributed: Dask, for tools/solve-cluster and its test.
VEXA_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev ccache python3-distributed)

# What the manual pages, the install check and the Debian package need.
VEXA_PACKAGE_PACKAGES=(help2man desktop-file-utils appstream dpkg-dev file lintian)

# What tools/format needs.
VEXA_FORMAT_PACKAGES=(clang-format-14)

# What tools/pictures needs for the README's pictures.
VEXA_PICTURE_PACKAGES=(xvfb xauth xdotool imagemagick openbox)

# What the board-file fuzzer (tools/fuzz/run) needs: clang with libFuzzer.
VEXA_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# What tools/test needs to run short games under valgrind.
VEXA_VALGRIND_PACKAGES=(valgrind)
