#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root and takes it out again: the program runs
# from the PATH, the file type and the desktop entry are known to the desktop tools, the window
# starts under Xvfb, and a purge leaves no file behind. Needs root (debootstrap, chroot, mount).
#
#   scripts/check-package.sh [PACKAGE.deb] [BASE-ROOT]
#
# BASE-ROOT (default /work/deb12-root) is made once with debootstrap and stays untouched; each run
# works on a copy of it beside it (BASE-ROOT-check). The window capture is left as
# BASE-ROOT-check.png.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "${1:-$here/build-release/tarvolin_4.0.0_amd64.deb}")
base=${2:-/work/deb12-root}
root=$base-check
mirror=http://deb.debian.org/debian
# Helpers of the checks, not of the program.
helpers=(xdg-utils xvfb xauth x11-apps)

step() { echo "== $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
                   DEBIAN_FRONTEND=noninteractive "$@"; }
# Every file and link of the root, without apt's and dpkg's own state, caches and logs, and
# without what the maintainer scripts of dependencies leave by design when purged: the system
# user of dbus (the backups of the user tables) and systemd's machine id and mount table link.
files() {
  (cd "$root" && find . -xdev ! -type d | sed 's|^\.||' | grep -Ev \
    '^/(proc|sys|dev|run|tmp)/|^/var/(lib/(apt|dpkg)|cache/(apt|debconf|ldconfig)|log)/|^/root/' |
    grep -vxE '/etc/(g?shadow-|machine-id|mtab)' | sort)
}
# `cycle full|own CHECK`: installs the package, runs the check, purges the package with what it
# pulled in, and compares. "full": the root is as before. "own": no file of the package and no
# trace of its file type is left, where other packages installed before may keep some of the
# dependencies (apt keeps what they recommend).
cycle() {
  files > "$root.before"
  in_root apt-get install -y -q "/root/$(basename "$deb")" > "$root.install.log"
  "$2"
  in_root apt-get purge -y -q --autoremove tarvolin > "$root.purge.log"
  files > "$root.after"
  ! grep -i tarvolin "$root.after" || fail "files of the package left"
  ! grep -rls x-tarvolin-circuit "$root/usr/share/mime" "$root/usr/share/applications" ||
    fail "the file type is still registered"
  [ "$1" = own ] || diff "$root.before" "$root.after" ||
    fail "the purge left the root changed (< gone, > left)"
}

[ -f "$deb" ] || fail "no package $deb (make package)"
if [ ! -d "$base" ]; then
  step "debootstrap $base"
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
  debootstrap --variant=minbase bookworm "$base" "$mirror"
  # The same mirrors as this machine, the updates included.
  rm -f "$base/etc/apt/sources.list"
  cp /etc/apt/sources.list "$base/etc/apt/" 2>/dev/null || true
  cp /etc/apt/sources.list.d/*.{list,sources} "$base/etc/apt/sources.list.d/" 2>/dev/null || true
fi

step "fresh copy $root"
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$here/tests/fixtures/tiefpass.nwd" "$root/root/"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
trap 'umount -R "$root/dev"; umount "$root/proc"' EXIT
in_root apt-get update -q > /dev/null

step "package"
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Installed-Size|Depends|Recommends|Section):'
echo " File size: $(stat -c %s "$deb") bytes"

step "on the fresh root: install, Tarvolin --version, purge"
runs() { in_root Tarvolin --version || fail "Tarvolin --version"; }
cycle full runs

step "with xdg-utils and Xvfb: file type, default application, the window"
in_root apt-get install -y -q "${helpers[@]}" > "$root.helpers.log"
desktop() {
  runs
  printf '[Global]\r\n' > "$root/root/x.nwd"
  type=$(in_root xdg-mime query filetype /root/x.nwd)
  echo "xdg-mime query filetype x.nwd: $type"
  [ "$type" = application/x-tarvolin-circuit ] || fail "file type $type"
  app=$(in_root xdg-mime query default application/x-tarvolin-circuit)
  echo "xdg-mime query default: $app"
  [ "$app" = de.tarvolin.Tarvolin.desktop ] || fail "default application $app"
  in_root xvfb-run -a -s "-screen 0 1280x900x24" sh -c \
    'QT_QPA_PLATFORM=xcb Tarvolin /root/tiefpass.nwd & sleep 8; xwd -root -silent > /root/capture.xwd; kill $!'
  convert "xwd:$root/root/capture.xwd" "$root.png"
  rm "$root/root/capture.xwd"
  echo "window capture: $root.png"
}
cycle own desktop
step "passed"
