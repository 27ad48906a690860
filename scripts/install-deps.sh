#!/usr/bin/env bash
# Installs the Debian packages a task needs; skips what is there.
#
#   scripts/install-deps.sh [runtime] [build] [test]     (none named: all three)
#
# runtime  what the programs use on a player's machine beyond their libraries: the window's
#          "Открыть" and the log export open the desktop's file manager and editor
# build    what builds the Linux programs and their Debian package (the demo's needs, with runtime)
# test     the tests on top of that: servers, X servers, the sanitizers' compiler, the Windows
#          cross build and Wine, and a compiler cache
set -euo pipefail
runtime=(xdg-utils qt6-translations-l10n)
build=(
  build-essential cmake ninja-build pkg-config dpkg-dev file
  qt6-base-dev libcurl4-openssl-dev libx11-dev libxres-dev libcpp-httplib-dev libssl-dev
)
test=(
  libgtest-dev libgmock-dev desktop-file-utils
  nginx-light tinyproxy-bin xvfb xauth curl aria2 x11-utils locales iproute2 util-linux
  clang lld libclang-rt-dev strace gdb zlib1g-dev unzip openbox ccache
  g++-mingw-w64-x86-64-posix wine wine64 xz-utils
)
sets=("$@")
((${#sets[@]})) || sets=(runtime build test)
packages=()
for set in "${sets[@]}"; do
  case $set in
    runtime) packages+=("${runtime[@]}") ;;
    build) packages+=("${build[@]}") ;;
    test) packages+=("${runtime[@]}" "${build[@]}" "${test[@]}") ;;
    *) echo "install-deps.sh: unknown set $set (runtime, build or test)" >&2; exit 2 ;;
  esac
done
with_tests=0
[[ " ${sets[*]} " == *" test "* ]] && with_tests=1
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
((with_tests)) || exit 0

# The size texts take their decimal separator from the locale; the tests check the Russian one.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  $SUDO sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

# The Windows build's cpp-httplib: Debian builds its Linux library from a header it does not ship
# whole, so the same source package, with Debian's patches, gives the cross build that header.
cross_include=/opt/packwell-cross/include
if [[ ! -f $cross_include/httplib.h ]]; then
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/parts" "$work/lists/partial"
  # A source list of its own: the system's apt configuration stays as it is.
  sed -n 's/^Types: deb$/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -5 > "$work/parts/src.sources"
  if [[ ! -s $work/parts/src.sources ]]; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' > "$work/parts/src.sources"
  fi
  apt_src=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" -o Dir::State::Lists="$work/lists")
  chmod 755 "$work"  # apt's own user reads the lists there
  $SUDO apt-get -qq "${apt_src[@]}" update 2>&1 | grep -v "unsandboxed as root" || true
  version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)
  (cd "$work" && $SUDO apt-get -qq "${apt_src[@]}" source "cpp-httplib=$version" >/dev/null 2>&1)
  header=$(find "$work" -maxdepth 2 -name httplib.h | head -1)
  [[ -n $header ]] || { echo "cpp-httplib source has no httplib.h" >&2; exit 1; }
  $SUDO install -D -m 644 "$header" "$cross_include/httplib.h"
fi
