#!/bin/sh
# The manual page as the build writes it reads in man before it is installed
# (as `make man` shows it): without a warning of the formatter, and with its
# sections. Usage: manpage_check.sh PAGE VERSION
page=$1
version=$2
if ! command -v man >/dev/null 2>&1; then
    echo "man not found on PATH"
    exit 0
fi
[ -f "$page" ] || { echo "$page: no manual page written"; exit 1; }
warnings=$(MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    exit 1
fi
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for want in "WHERE BULLETINS COME FROM" "UNATTENDED USE" "Orbmend $version" "celestrak.org" "space-track.org"; do
    case $text in
    *"$want"*) ;;
    *) echo "$page: no \"$want\" in the page as man shows it"; exit 1 ;;
    esac
done
echo "manual page reads"
