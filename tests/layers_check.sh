#!/bin/sh
# Fails when a source file includes a header of a folder above its own, so
# includes run one way only. Usage: layers_check.sh SRC_DIR
set -eu

# The folders, lowest first; a folder may include headers of its own and lower folders.
ORDER="platform save store readers engine shell files commands app"

src=${1:?usage: layers_check.sh SRC_DIR}
[ -d "$src" ] || { echo "layers_check: no folder $src" >&2; exit 2; }

found=$(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ -n "$found" ] || { echo "layers_check: no sources under $src" >&2; exit 2; }

# shellcheck disable=SC2086
printf '%s\n' $found | awk -v order="$ORDER" -v src="$src" '
BEGIN {
    n = split(order, names, " ")
    for (i = 1; i <= n; i++) rank[names[i]] = i
    bad = 0
}
{
    file = $0
    rel = substr(file, length(src) + 2)
    folder = rel
    sub(/\/.*/, "", folder)
    if (!(folder in rank)) {
        print rel ": folder \"" folder "\" is not in the layer order (" order ")"
        bad++
        next
    }
    line = 0
    while ((getline text < file) > 0) {
        line++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        target = text
        sub(/^[^"]*"/, "", target)
        sub(/".*/, "", target)
        if (target !~ /\//) continue
        to = target
        sub(/\/.*/, "", to)
        if (!(to in rank)) {
            print rel ":" line ": includes " target ", of a folder not in the layer order"
            bad++
        } else if (rank[to] > rank[folder]) {
            print rel ":" line ": includes " target ", a header of a higher folder (" folder " < " to ")"
            bad++
        }
    }
    close(file)
}
END {
    if (bad) {
        print bad " include(s) against the layer order " order
        exit 1
    }
    print "includes follow the layer order " order
}'
