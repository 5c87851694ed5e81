#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a checker and fails when it fails or says anything at all (a warning or a hint included).
set -uo pipefail
output=$("$@" 2>&1)
status=$?
if [ -n "$output" ]; then
    printf '%s\n' "$output"
fi
[ "$status" -eq 0 ] && [ -z "$output" ]
