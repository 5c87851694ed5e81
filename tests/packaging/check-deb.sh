#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package's dependencies and contents, unpacks it into a scratch root and starts
# the unpacked program under an X server of its own until its window comes up.
# Usage: check-deb.sh DEB_DIR SCRATCH_DIR APP_ID FONT_PACKAGE MAINTAINER
set -euo pipefail
deb_dir=$1 scratch=$2 app_id=$3 font_package=$4 maintainer=$5
caption='MORVANEX 1.2'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/../support/xvfb.sh"
program_pid=
cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    xvfb_stop
}
trap cleanup EXIT

rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/work" "$scratch/home"

debs=("$deb_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $deb_dir"
deb=${debs[0]}
dpkg-deb --info "$deb"

# Dependencies: the shared libraries' packages (computed by shlibdeps) and the two named by hand.
depends=$(dpkg-deb --field "$deb" Depends)
depends_on() {
    local entry
    while read -r entry; do
        [ "${entry%% *}" = "$1" ] && return 0
    done < <(sed 's/, */\n/g' <<<"$depends")
    return 1
}
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins "$font_package"; do
    depends_on "$package" || fail "Depends lacks $package: $depends"
done
# A desktop without an X server needs Qt's Wayland plugin.
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ ",$(sed 's/ //g' <<<"$recommends")," == *,qt6-wayland,* ]] ||
    fail "Recommends lacks qt6-wayland: $recommends"
[ "$(dpkg-deb --field "$deb" Package)" = morvanex ] || fail "the package has another name"
[ "$(dpkg-deb --field "$deb" Maintainer)" = "$maintainer" ] ||
    fail "the package's maintainer is not the configured \"$maintainer\""
version=$(dpkg-deb --field "$deb" Version)
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "the package is built for another architecture"

dpkg-deb --extract "$deb" "$scratch/root"
for path in usr/bin/morvanex "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    usr/share/man/man1/morvanex.1.gz usr/share/doc/morvanex/copyright \
    usr/share/doc/morvanex/changelog.gz; do
    [ -f "$scratch/root/$path" ] || fail "the package lacks /$path"
done
# The package, its changelog and its metainfo name one version, and the manual page says it.
zcat "$scratch/root/usr/share/doc/morvanex/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not for the package's version $version"
zcat "$scratch/root/usr/share/man/man1/morvanex.1.gz" >"$scratch/morvanex.1"
grep "^\.TH MORVANEX 1 .* \"Morvanex $version\"" "$scratch/morvanex.1" >/dev/null ||
    fail "the manual page is not that of version $version"
release_date=$(date -u -d "$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)" +%F)
grep -q "<release version=\"$version\" date=\"$release_date\"/>" \
    "$scratch/root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's release $version is not dated $release_date as the changelog's entry"
if dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/'; then
    fail "the package installs files outside /usr"
fi

xvfb_start "$scratch" || fail "Xvfb did not start"
display=$DISPLAY

# Nothing of the build tree in the environment: the unpacked program must stand on its own.
(cd "$scratch/work" && exec env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH -u XDG_RUNTIME_DIR \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$scratch/home" \
    "$scratch/root/usr/bin/morvanex") >"$scratch/program.log" 2>&1 &
program_pid=$!

window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name "^${caption//./\\.}\$" |
    head -n 1) || true
[ -n "$window" ] || { cat "$scratch/program.log"; fail "no window captioned \"$caption\" came up"; }
[ "$(DISPLAY=$display xdotool getwindowname "$window")" = "$caption" ] ||
    fail "the window's caption is not exactly \"$caption\""
[ "$(DISPLAY=$display xdotool getwindowpid "$window")" = "$program_pid" ] ||
    fail "the window belongs to another process"
# Docks and window lists match the window to its menu entry (and icon) by the window's class.
wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
entry_class=$(sed -n 's/^StartupWMClass=//p' "$scratch/root/usr/share/applications/$app_id.desktop")
[ -n "$entry_class" ] && [[ "$wm_class" == *", \"$entry_class\"" ]] ||
    fail "the window's $wm_class does not match the entry's StartupWMClass=$entry_class"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
echo "ok: the unpacked program shows its window \"$caption\" on $display"
