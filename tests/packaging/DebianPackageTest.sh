#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/package, its control
# fields and files, its program started from the unpacked package (the
# version, and the demo window's picture on the offscreen platform), and
# lintian without errors.
set -euo pipefail
source_dir=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb=$("$source_dir/scripts/package" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package made no package: $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "veltrane_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

# Dependencies come from the binaries, not from a hand-written list.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6dbus6 libjsoncpp25 libudev1 libcurl4 libpulse0; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
# The interface's Thai and Chinese faces are the Noto packages' fonts, not
# copies of them.
for fonts in fonts-noto-core fonts-noto-cjk; do
  [[ $depends == *"$fonts"* ]] || fail "Depends lacks $fonts: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx './postinst' || fail "no postinst"

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in \
    usr/bin/veltrane \
    usr/bin/veltrane-ctl \
    usr/share/man/man1/veltrane-ctl.1.gz \
    usr/share/bash-completion/completions/veltrane-ctl \
    usr/lib/veltrane/veltrane \
    usr/lib/veltrane/skin/res.xml \
    usr/lib/veltrane/DefaultData/mouse.Json \
    usr/lib/udev/rules.d/70-veltrane.rules \
    usr/share/applications/veltrane.desktop \
    usr/share/metainfo/com.veltrane.Software.metainfo.xml \
    usr/share/man/man1/veltrane.1.gz \
    usr/share/icons/hicolor/32x32/apps/veltrane.png \
    usr/share/icons/hicolor/64x64/apps/veltrane.png \
    usr/share/icons/hicolor/256x256/apps/veltrane.png \
    usr/share/icons/hicolor/512x512/apps/veltrane.png \
    usr/share/doc/veltrane/copyright \
    usr/share/doc/veltrane/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
[ -L "$root/usr/bin/veltrane" ] || fail "/usr/bin/veltrane is not a link"
[ ! -e "$root/etc" ] || fail "the package puts files in /etc: $(find "$root/etc" -type f)"
fonts=$(dpkg-deb -c "$deb" | grep -E '\.(ttf|otf|ttc)$' || true)
[ -z "$fonts" ] || fail "the package holds font files: $fonts"
for size in 32 64 256 512; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/veltrane.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is not that size"
done

# The unpacked program runs from where it lies, through the link.
[ "$("$root/usr/bin/veltrane" --version)" = "Veltrane Software $version" ] ||
  fail "--version says: $("$root/usr/bin/veltrane" --version)"
# The tool's help is its manual page's list of commands.
"$root/usr/bin/veltrane-ctl" --help >"$work/help.txt" || fail "veltrane-ctl --help exited with $?"
grep -q '^usage: veltrane-ctl' "$work/help.txt" || fail "veltrane-ctl --help: $(cat "$work/help.txt")"
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
# Its own session bus and folders: a copy running elsewhere does not count.
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
  VELTRANE_DEBUG_FILE="$work/trace.txt" \
  dbus-run-session -- "$root/usr/bin/veltrane" --demo --screenshot "$work/window.png" --quit-after 3000 ||
  fail "the unpacked program's --demo --screenshot exited with $?"
file "$work/window.png" | grep -qE 'PNG image data, [0-9]{4} x [0-9]{3,4},' ||
  fail "no window picture: $(file "$work/window.png")"
# Each face of the interface is drawn in its Noto font, found among the
# system's (the fonts packages the package depends on are installed here).
for drawn in '"Noto Sans Thai" is drawn in Noto Sans Thai' \
    '"汉仪菱心体简" is drawn in Noto Sans CJK SC' \
    '"Noto Sans CJK TC Regular" is drawn in Noto Sans CJK TC' \
    '"Verdana Unicode MS" is drawn in Noto Sans'; do
  grep -qxF "font: $drawn" "$work/trace.txt" || fail "not: $drawn; $(grep '^font: ' "$work/trace.txt")"
done

# Warnings kept on purpose are listed in README's Installing section.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" || fail "lintian reports errors: $(cat "$work/lintian.txt")"
cat "$work/lintian.txt"
! grep -q 'duplicate-font-file' "$work/lintian.txt" || fail "lintian finds a copied font"
echo "package $(basename "$deb") checked"
