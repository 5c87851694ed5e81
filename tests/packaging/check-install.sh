#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree twice, as a package would (DESTDIR and /usr) and into a plain prefix, and
# checks that exactly the expected files arrive, that they are what they claim to be, that the
# desktop entry, the icon, the metainfo and the executable name one another consistently, and that
# man shows the manual page.
# Usage: check-install.sh CMAKE BUILD_DIR SCRATCH_DIR APP_ID "ICON_SIZES" HAVE_EXECUTABLE
set -euo pipefail
cmake=$1 build_dir=$2 scratch=$3 app_id=$4 icon_sizes=$5 have_executable=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected_files() {
    {
        [ "$have_executable" = 1 ] && echo bin/morvanex
        echo "share/applications/$app_id.desktop"
        echo share/doc/morvanex/changelog.gz
        echo share/doc/morvanex/copyright
        echo share/man/man1/morvanex.1.gz
        echo "share/metainfo/$app_id.metainfo.xml"
        echo "share/icons/hicolor/scalable/apps/$app_id.svg"
        for size in $icon_sizes; do
            echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        done
    } | LC_ALL=C sort
}

# Checks one installed prefix; $1 is where its files are, $2 the prefix the files were installed for.
check_prefix() {
    local root=$1 prefix=$2
    diff -u <(expected_files) <(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) ||
        fail "installed files under $root differ from the expected list (- expected, + installed)"

    file -b "$root/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q '^SVG' ||
        fail "the scalable icon is not an SVG image"
    for size in $icon_sizes; do
        file -b "$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
            grep -q "^PNG image data, $size x $size," || fail "the ${size}x${size} icon has another size"
    done

    local desktop=$root/share/applications/$app_id.desktop
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
    grep -qx "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
        <(sed 's/^ *//' "$root/share/metainfo/$app_id.metainfo.xml") ||
        fail "the metainfo launches another desktop entry"
    grep -qx "<id>$app_id</id>" <(sed 's/^ *//' "$root/share/metainfo/$app_id.metainfo.xml") ||
        fail "the metainfo has another id"

    # `man morvanex` finds the page through the program's directory on the PATH, as man-db does
    # for any prefix, and shows it.
    local page
    page=$(env -u MANPATH PATH="$root/bin:$PATH" man -w morvanex) ||
        fail "man does not find morvanex(1) through $root/bin"
    [ "$page" = "$root/share/man/man1/morvanex.1.gz" ] || fail "man finds another page: $page"
    local shown
    shown=$(env -u MANPATH PATH="$root/bin:$PATH" LC_ALL=C.UTF-8 MANWIDTH=200 man morvanex 2>&1) ||
        fail "man morvanex failed: $shown"
    tr -s ' ' <<<"$shown" |
        grep -x ' morvanex - rewrite a text file without empty lines, hard wraps or end-of-line hyphens' >/dev/null ||
        fail "man morvanex does not show the program's NAME line"

    if [ "$have_executable" = 1 ]; then
        local executable=$root/bin/morvanex
        grep -qx 'Exec=morvanex' "$desktop" || fail "the desktop entry starts another program"
        [ -x "$executable" ] || fail "$executable is not executable"
        file -b "$executable" | grep -q '^ELF' || fail "$executable is not an ELF executable"
        # A run path into the build tree would make the installed program depend on that tree.
        if readelf -d "$executable" | grep -E 'RPATH|RUNPATH'; then
            fail "the installed executable keeps a run path"
        fi
    fi
    echo "ok: $root (for prefix $prefix)"
}

rm -rf "$scratch"
mkdir -p "$scratch"

DESTDIR=$scratch/destdir "$cmake" --install "$build_dir" --prefix /usr >"$scratch/destdir.log" ||
    { cat "$scratch/destdir.log"; fail "cmake --install with DESTDIR failed"; }
[ -z "$(find "$scratch/destdir" -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
    fail "files installed outside the prefix /usr"
check_prefix "$scratch/destdir/usr" /usr
appstreamcli validate-tree --no-net --strict "$scratch/destdir" || fail "appstreamcli validate-tree"

"$cmake" --install "$build_dir" --prefix "$scratch/any/prefix" >"$scratch/prefix.log" ||
    { cat "$scratch/prefix.log"; fail "cmake --install into a plain prefix failed"; }
check_prefix "$scratch/any/prefix" "$scratch/any/prefix"
