#!/usr/bin/env bash
# Makes the Debian package from the build's install rules and checks it: its name, that its
# dependencies were computed from the binaries, that it holds exactly the expected files with the
# expected modes and owners, and that lintian finds no error in it.
# Usage: check_package.sh CPACK BUILD_DIR OUTPUT_DIR VERSION EXPECTED_FILES
set -euo pipefail
export LC_ALL=C
cpack=$1
build=$2
out=$3
version=$4
expected=$5

fail() {
  echo "$*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack failed:"$'\n'"$(cat "$out/cpack.log")"

deb=$out/vestrel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $deb; it made: $(ls "$out")"
echo "made $deb"

depends=$(dpkg-deb --field "$deb" Depends)
for needed in libc6 libqt6widgets6 fonts-dejavu-core; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Each entry as "mode owner path", sorted by path: a folder's entry ends with /, a link's
# names its target.
contents=$(dpkg-deb --contents "$deb" | awk '{ $3 = $4 = $5 = ""; print }' |
  sed -E 's/ +/ /g; s| \./| /|' | LC_ALL=C sort -k3)
if ! diff -u "$expected" - <<<"$contents"; then
  fail "the package does not hold the files of $expected (above: - expected, + found)"
fi

lintian --fail-on error --no-tag-display-limit "$deb"
echo "lintian found no errors"
