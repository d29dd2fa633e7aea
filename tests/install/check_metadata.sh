#!/usr/bin/env bash
# Validates the installed tree's files for the desktop as the desktop's own tools read them: the
# desktop entry (desktop-file-validate, which prints nothing for a clean file), the AppStream
# metadata (appstreamcli, offline) and the manual pages (man, which must not warn).
# Usage: check_metadata.sh DATADIR MANDIR
set -uo pipefail
datadir=$1
mandir=$2
problems=0

problem() {
  echo "$*"
  problems=$((problems + 1))
}

# Exactly the given number of files must match, so that a file that went missing is noticed.
expect_count() {
  local what=$1 count=$2
  shift 2
  if [ ! -e "$1" ] || [ $# -ne "$count" ]; then
    problem "expected $count $what, found: $*"
  fi
}

entries=("$datadir"/applications/*.desktop)
expect_count "desktop entry" 1 "${entries[@]}"
for entry in "${entries[@]}"; do
  out=$(desktop-file-validate "$entry" 2>&1)
  [ -z "$out" ] || problem "desktop-file-validate $entry:"$'\n'"$out"
done

metadata=("$datadir"/metainfo/*.metainfo.xml)
expect_count "AppStream file" 1 "${metadata[@]}"
for file in "${metadata[@]}"; do
  out=$(appstreamcli validate --no-net --no-color "$file" 2>&1) ||
    problem "appstreamcli validate $file:"$'\n'"$out"
done

pages=("$mandir"/man*/*)
expect_count "manual pages" 4 "${pages[@]}"
for page in "${pages[@]}"; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || problem "man --warnings $page:"$'\n'"$out"
done

[ "$problems" -eq 0 ] || exit 1
echo "desktop entry, AppStream metadata and ${#pages[@]} manual pages are valid"
