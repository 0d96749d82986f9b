#!/usr/bin/env bash
# Checks of the installed program: `check_install.sh CHECK ROOT PREFIX [ARGS]`, where ROOT is the
# DESTDIR the files were installed into and PREFIX the installation prefix. Exit status 77 (a
# skip for CTest) only when a validator is not installed.
set -euo pipefail

check=$1
root=$2
prefix=$3
shift 3
tree=$root$prefix
id=de.tarvolin.Tarvolin
type=application/x-tarvolin-circuit

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
# A scratch folder that goes when the check ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $check in
  # `install BUILD`: a fresh installation of the build folder's program.
  install)
    rm -rf "$root"
    DESTDIR=$root cmake --install "$1" --prefix "$prefix" >/dev/null
    ;;

  # Exactly the program, its libraries and the desktop files: nothing that only the tests or
  # the benchmarks need.
  layout)
    expected=(
      bin/Tarvolin
      lib/tarvolin/libtarvolin_batch.so lib/tarvolin/libtarvolin_core.so
      lib/tarvolin/libtarvolin_diagram.so lib/tarvolin/libtarvolin_emf.so
      lib/tarvolin/libtarvolin_plot.so lib/tarvolin/libtarvolin_presentation.so
      lib/tarvolin/libtarvolin_widgets.so
      lib/tarvolin/libtarvolin_window.so
      share/applications/$id.desktop
      share/metainfo/$id.metainfo.xml
      share/mime/packages/$id.xml
      share/icons/hicolor/scalable/apps/$id.svg
    )
    for size in 16 32 48 64 128 256; do
      expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
    done
    actual=$(cd "$tree" && find . ! -type d | sed 's|^\./||' | sort)
    diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual") ||
      fail "installed files differ from the expected ones (< missing, > unexpected)"
    [ -z "$(find "$root" ! -path "$tree" ! -path "$tree/*" ! -type d)" ] ||
      fail "files installed outside the prefix"
    ;;

  desktop)
    need desktop-file-validate
    entry=$tree/share/applications/$id.desktop
    desktop-file-validate --no-hints "$entry" || fail "desktop-file-validate"
    for line in "Exec=Tarvolin %f" "Icon=$id" "MimeType=$type;"; do
      grep -qxF "$line" "$entry" || fail "no line '$line' in the desktop entry"
    done
    ;;

  # The software-centre description, checked with the desktop entry and the icons it names.
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$tree/share/metainfo/$id.metainfo.xml" ||
      fail "appstreamcli validate"
    appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree"
    ;;

  # The file type in a database of its own, asked as a desktop asks: by name, by the first
  # line (with or without a byte-order mark) and, for the application, through the entry.
  mime)
    need xmllint update-mime-database update-desktop-database xdg-mime mimetype
    xmllint --noout "$tree/share/mime/packages/$id.xml" || fail "the type's XML is malformed"
    cp -r "$tree/share" "$scratch/share"
    export XDG_DATA_DIRS=$scratch/share:/usr/share XDG_DATA_HOME=$scratch/none
    export XDG_CONFIG_HOME=$scratch/none XDG_CONFIG_DIRS=$scratch/none XDG_CURRENT_DESKTOP=
    messages=$(update-mime-database "$scratch/share/mime" 2>&1) || fail "update-mime-database"
    [ -z "$messages" ] || fail "update-mime-database complains: $messages"
    update-desktop-database "$scratch/share/applications"
    mkdir "$scratch/files"
    while IFS='|' read -r name first expected; do
      printf "$first\r\nTitle=Tiefpass\r\n" > "$scratch/files/$name"
      actual=$(xdg-mime query filetype "$scratch/files/$name")
      [ "$actual" = "$expected" ] || fail "$name: type $actual, expected $expected"
    done <<CASES
schaltung.nwd|[Global]|$type
umbenannt.nwd|[Anders]|$type
ohne-endung|[Global]|$type
bom-ohne-endung|\xef\xbb\xbf[Global]|$type
notiz|[Anders]|text/plain
CASES
    default=$(xdg-mime query default $type)
    [ "$default" = "$id.desktop" ] || fail "default application '$default'"
    ;;

  # Every picture of the icon has the size its folder promises.
  icons)
    need identify rsvg-convert
    icons=$tree/share/icons/hicolor
    for size in 16 32 48 64 128 256; do
      actual=$(identify -format '%m %wx%h' "$icons/${size}x$size/apps/$id.png")
      [ "$actual" = "PNG ${size}x$size" ] || fail "${size} px icon is $actual"
    done
    rsvg-convert -w 64 -h 64 -o "$scratch/svg.png" "$icons/scalable/apps/$id.svg" ||
      fail "the scalable icon does not render"
    ;;

  # `program FIXTURE`: the installed program finds its libraries from its own place, the window
  # library loaded by name included (the export loads it), and no run path leads elsewhere (an
  # empty entry would be the current folder).
  program)
    need readelf
    env -u LD_LIBRARY_PATH "$tree/bin/Tarvolin" --version | grep -q "4\.0\.0" ||
      fail "--version"
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
      "$tree/bin/Tarvolin" --export "$scratch/page.svg" "$1" || fail "--export"
    grep -q "<svg" "$scratch/page.svg" || fail "--export wrote no picture"
    for file in "$tree/bin/Tarvolin" "$tree"/lib/tarvolin/*.so; do
      runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
      case $runpath in
        '$ORIGIN' | '$ORIGIN/../lib/tarvolin:$ORIGIN') ;;
        *) fail "$file has the run path '$runpath'" ;;
      esac
    done
    ;;

  *) fail "unknown check $check" ;;
esac
