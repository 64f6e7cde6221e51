#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks what it would put on
# a system: the files and their places, the names that tie them together, and the control
# fields (dependencies from the linked libraries).
#   check_deb.sh <cpack> <build dir> <scratch dir> <version> <app id> <icon sizes...>
set -uo pipefail
cpack=$1 build=$2 out=$3 version=$4 id=$5; shift 5
sizes=("$@")
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

rm -rf "$out" && mkdir -p "$out" || exit 1
# The package goes to a folder of this test's own (-B), not into the build tree.
(cd "$build" && "$cpack" -G DEB -B "$out" --config CPackConfig.cmake) >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }

arch=$(dpkg --print-architecture)
deb="$out/drawlet_${version}_${arch}.deb"
[ -f "$deb" ] || { ls -l "$out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# --- The file list --------------------------------------------------------------------
list=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||') || fail "dpkg-deb -c"
expected=(
  usr/bin/drawlet
  usr/bin/drawlet-odds
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/man/man6/drawlet.6.gz
  usr/share/man/man6/drawlet-odds.6.gz
  usr/share/doc/drawlet/copyright
  usr/share/doc/drawlet/changelog.gz
)
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$list" || fail "the package lacks $f"
done
# Nothing else: no headers, libraries, tests or benchmarks, nothing outside /usr.
while read -r f; do
  [ -n "$f" ] || continue
  grep -qxF "$f" < <(printf '%s\n' "${expected[@]}") || fail "unexpected file in the package: $f"
done <<<"$list"

# --- What the files say about each other ------------------------------------------------
root="$out/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
entry="$root/usr/share/applications/$id.desktop"
meta="$root/usr/share/metainfo/$id.metainfo.xml"
key() { sed -n "s/^$1=//p" "$entry" | head -n1; }
[ "$(key Exec)" = drawlet ] || fail "Exec= is '$(key Exec)', the package installs usr/bin/drawlet"
[ "$(key Icon)" = "$id" ] || fail "Icon= is '$(key Icon)', the icons are installed as $id"
grep -qx "Categories=Game;CardGame;" "$entry" || fail "Categories= is not Game;CardGame;"
grep -q "<id>$id</id>" "$meta" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" ||
  fail "the metainfo does not launch $id.desktop"
grep -q '<content_attribute id="money-gambling">mild</content_attribute>' "$meta" ||
  fail "the metainfo does not declare money-gambling: mild"
newest=$(grep -o '<release version="[^"]*"' "$meta" | head -n1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', the program is $version"
logged=$(gzip -dc "$root/usr/share/doc/drawlet/changelog.gz" 2>/dev/null | head -n1)
[[ "$logged" == "drawlet ($version) "* ]] || fail "the change log's newest entry is '$logged', the program is $version"
for s in "${sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ -f "$png" ] || continue
  grep -q "^PNG image data, $s x $s," <<<"$(file -b "$png")" ||
    fail "the ${s}x${s} icon is $(file -b "$png")"
done
[ -x "$root/usr/bin/drawlet" ] || fail "usr/bin/drawlet is not executable"
[ -x "$root/usr/bin/drawlet-odds" ] || fail "usr/bin/drawlet-odds is not executable"
# The tool runs from the package as installed, and its man page names it.
odds=$("$root/usr/bin/drawlet-odds" hand AS KS QS JS AD --table jacks-9-6 2>&1) ||
  fail "usr/bin/drawlet-odds does not run: $odds"
grep -qF "871/47" <<<"$odds" || fail "usr/bin/drawlet-odds gives the wrong best hold: $odds"
man=$(gzip -dc "$root/usr/share/man/man6/drawlet-odds.6.gz" 2>/dev/null)
grep -q '^\.TH DRAWLET-ODDS 6' <<<"$man" ||
  fail "the drawlet-odds man page is not section 6"

# --- Control fields ---------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = drawlet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
desc=$(field Description)
[ "$(wc -l <<<"$desc")" -ge 2 ] || fail "the Description has no long part: $desc"
depends=$(field Depends)
for pkg in libc6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  # Package names end at a blank, a comma, a version or the end of the field.
  grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg: $depends"
done
# The bell's library is loaded at run time, out of dpkg-shlibdeps' sight.
grep -Eq "(^|, )libcanberra0( |,|$)" <<<"$depends, $(field Recommends)" ||
  fail "neither Depends nor Recommends names libcanberra0"

if [ "$fails" -ne 0 ]; then
  echo "--- dpkg-deb -I"; dpkg-deb -I "$deb"; echo "--- dpkg-deb -c"; dpkg-deb -c "$deb"
  exit 1
fi
echo "ok: $(basename "$deb"), Depends: $depends"
