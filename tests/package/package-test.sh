#!/usr/bin/env bash
# package-test.sh BUILD: cmake --install and cpack -G DEB of BUILD into a temporary folder, the
# package unpacked into a root of its own, and its programs started from there.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What cmake --install puts where.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/packwell bin/packwell-sync bin/packwell-pack share/applications/packwell.desktop \
         share/icons/hicolor/16x16/apps/packwell.png share/icons/hicolor/32x32/apps/packwell.png \
         share/icons/hicolor/48x48/apps/packwell.png; do
  [[ -f $work/prefix/$f ]] || fail "cmake --install left out $f"
done
[[ -x $work/prefix/bin/packwell-sync ]] || fail "packwell-sync is not executable"
# Nothing of the tests or benchmarks goes along.
extra=$(find "$work/prefix/bin" -type f ! -name packwell ! -name packwell-sync ! -name packwell-pack)
[[ -z $extra ]] || fail "installed besides the programs: $extra"
desktop-file-validate "$work/prefix/share/applications/packwell.desktop" || fail "the menu entry is not valid"
grep -qx 'Categories=Game;' "$work/prefix/share/applications/packwell.desktop" || fail "the menu entry is not a game"

# The package, its dependencies as dpkg-shlibdeps found them.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
deb=$(find "$work/out" -maxdepth 1 -name 'packwell_*.deb' | head -1)
[[ -n $deb ]] || fail "no packwell_*.deb made"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libcurl4 libqt6core6 libqt6widgets6 libssl3 libc6 xdg-utils; do
  [[ $depends == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
# Listed whole first: grep -q leaving early would break the listing's pipe.
contents=$(dpkg-deb -c "$deb")
[[ $contents == *"./usr/share/applications/packwell.desktop"* ]] || fail "no menu entry in the package"

# Unpacked into a root of its own, as apt would put it, and started from there.
dpkg-deb -x "$deb" "$work/root"
help=$("$work/root/usr/bin/packwell-sync" --help) || fail "the installed packwell-sync --help failed"
[[ $help == *"Использование: packwell-sync"* ]] || fail "the installed packwell-sync --help said: $help"
pack_help=$("$work/root/usr/bin/packwell-pack" --help) || fail "the installed packwell-pack --help failed"
[[ $pack_help == *"packwell-pack check"* ]] || fail "the installed packwell-pack --help said: $pack_help"
echo "installed and packaged: $(basename "$deb")"
