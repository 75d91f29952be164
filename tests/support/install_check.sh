#!/usr/bin/env bash
# Installs the built tree into a temporary prefix, moves the prefix, and runs the installed game
# from another working directory; validates the desktop entry and metadata. With --package, also
# builds the Debian package, unpacks it into a temporary root, checks its file list and runs it.
# Usage: install_check.sh BUILD_DIR [--package]
set -euo pipefail
build=$1
mode=${2:-}
id=io.vantorgame.Vantor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_game() {  # prefix-relative bin dir, label
  local bin=$1 label=$2
  (cd "$work" && "$bin/vantor" --headless --frames 60 --settings "$work/settings-$label.json" --log-file "$work/log-$label.txt") ||
    { echo "FAIL: the $label game did not run"; cat "$work/log-$label.txt" || true; exit 1; }
  if grep -q '^\[error\]' "$work/log-$label.txt"; then
    echo "FAIL: the $label game logged errors:"; grep '^\[error\]' "$work/log-$label.txt" | head; exit 1
  fi
}

check_tree() {  # root label
  local root=$1 label=$2
  for f in bin/vantor bin/quarn-demos share/vantor/assets/scenes/EngineSmoke.json share/vantor/generated/sounds/Jump.wav \
           share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
           share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/64x64/apps/$id.png; do
    [[ -e "$root/$f" ]] || { echo "FAIL: $label lacks $f"; exit 1; }
  done
  desktop-file-validate "$root/share/applications/$id.desktop"
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml" > "$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt"; echo "FAIL: metadata of $label does not validate"; exit 1; }
}

if [[ "$mode" != "--package" ]]; then
  cmake --install "$build" --prefix "$work/first" > /dev/null
  mv "$work/first" "$work/moved"
  check_tree "$work/moved" "the moved install"
  run_game "$work/moved/bin" moved
  echo "install check passed"
  exit 0
fi

(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/pkg/vantor_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "FAIL: the package lists no SDL dependency"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" "the package"
run_game "$work/root/usr/bin" package
echo "package check passed"
