#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lintian's verdict on the package: no error and no warning. Its pedantic and informational tags
# are shown, not failed on. An override, should one ever be right, ships in the package with a
# comment that says why.
# Usage: check-lintian.sh LINTIAN DEB_DIR
set -euo pipefail
lintian=$1 deb_dir=$2

debs=("$deb_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $deb_dir" >&2; exit 1; }
# Lintian warns on stderr that it runs as root (CI does); that says nothing of the package.
"$lintian" --fail-on error,warning --pedantic --display-info --tag-display-limit 0 "${debs[0]}" \
    2> >(grep -vx 'running with root privileges is not recommended!' >&2) ||
    { echo "FAIL: lintian reports errors or warnings on ${debs[0]}" >&2; exit 1; }
echo "ok: lintian reports no error and no warning on ${debs[0]}"
