#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the tree names its licence in an SPDX-License-Identifier line among its
# first three lines (after a #! or an XML declaration). Prints the files that do not.
set -euo pipefail
cd "$1"
missing=0
while IFS= read -r -d '' file; do
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: '; then
        echo "no SPDX-License-Identifier line: $file"
        missing=1
    fi
done < <(git ls-files -z '*.cpp' '*.h' '*.inc' '*.h.in' '*.cmake' '*.sh' '*.py' '*CMakeLists.txt' \
    Makefile .ci/run scripts/install-deps scripts/screenshot '*.desktop.in' '*.xml.in' '*.svg')
exit $missing
