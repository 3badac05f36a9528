#!/usr/bin/env bash
# Makes the build's Debian package with cpack and unpacks it under a root of
# its own with dpkg-deb, as a player's machine would lay it out, for the tests
# of the installed game; checks the package's dependencies and its layout.
# Without dpkg-dev (no dpkg-shlibdeps to find the dependencies) it installs
# into the root with cmake --install instead, and says so.
#
#   make_package.sh <source folder> <build folder> <root to unpack into>
#
# VELMOR_CPACK and VELMOR_CMAKE name the cpack and cmake of the build (by
# default the ones on the PATH).

set -euo pipefail

if [ $# -ne 3 ]; then
	echo "usage: $0 <source folder> <build folder> <root to unpack into>" >&2
	exit 2
fi
source=$(realpath "$1")
build=$(realpath "$2")
root=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/velmor-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail()
{
	echo "FAIL: $*"
	exit 1
}

rm -rf "$root"
mkdir -p "$root"
if command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null; then
	(cd "$work" && "${VELMOR_CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
		|| { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
	deb=$(find "$work/out" -maxdepth 1 -name 'velmor_*.deb' | head -n 1)
	[ -n "$deb" ] || fail "cpack made no velmor_*.deb: $(ls "$work/out")"
	echo "made $(basename "$deb")"
	[ "$(dpkg-deb -f "$deb" Package)" = velmor ] || fail "the package is not named velmor"
	[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the section games"
	# The run-time dependencies, found from the libraries the programs link.
	depends=$(dpkg-deb -f "$deb" Depends)
	echo "Depends: $depends"
	for library in libc6 libstdc++6 libsfml-graphics libsfml-window libsfml-system libenet; do
		[[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library"
	done
	# The changelog's newest entry is the package's version.
	version=$(dpkg-deb -f "$deb" Version)
	dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/velmor/changelog.gz | gzip -dc | head -n 1 \
		| grep -q "^velmor ($version) " || fail "the changelog's newest entry is not version $version"
	# Debian's own checks: no error and no warning. The override the package
	# ships (and why) is in packaging/lintian-overrides.
	if command -v lintian >/dev/null; then
		lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
		! grep -E '^[EW]: ' "$work/lintian" >"$work/lint" || fail "lintian: $(cat "$work/lint")"
		echo "lintian: no error, no warning"
	else
		echo "no lintian: the package is not checked as Debian would (scripts/deps.sh installs it)"
	fi
	dpkg-deb -x "$deb" "$root"
else
	echo "no dpkg-dev: installing with cmake --install instead of unpacking a package"
	DESTDIR="$root" "${VELMOR_CMAKE:-cmake}" --install "$build" --prefix /usr >"$work/install.log" \
		|| { cat "$work/install.log"; fail "cmake --install failed"; }
fi

# Everything where a Debian game has it.
for file in usr/games/velmor usr/games/velmor-sim usr/games/velmor-check; do
	[ -x "$root/$file" ] || fail "$file is missing or not a program"
done
for file in usr/share/velmor/Resources/Pieces/pieces usr/share/velmor/Resources/AI/behaviours \
	usr/share/velmor/Resources/buttons usr/share/velmor/Resources/Images/Interface.png \
	usr/share/velmor/Resources/Fonts/trabajo/Trabajo.otf usr/share/velmor/Resources/Fonts/trabajo/LICENSE \
	usr/share/doc/velmor/copyright usr/share/doc/velmor/changelog.gz usr/share/lintian/overrides/velmor \
	usr/share/applications/velmor.desktop \
	usr/share/icons/hicolor/16x16/apps/velmor.png usr/share/icons/hicolor/256x256/apps/velmor.png \
	usr/share/man/man6/velmor.6.gz usr/share/man/man6/velmor-sim.6.gz usr/share/man/man6/velmor-check.6.gz; do
	[ -f "$root/$file" ] || fail "$file is missing"
done
diff -r "$source/Resources" "$root/usr/share/velmor/Resources" >"$work/diff" \
	|| fail "the installed data set is not the repository's: $(head -n 5 "$work/diff")"
cmp -s "$source/packaging/velmor.desktop" "$root/usr/share/applications/velmor.desktop" \
	|| fail "the installed desktop entry is not packaging/velmor.desktop"
# A desktop entry the menus would skip or misread is a game missing from them.
out=$(desktop-file-validate "$root/usr/share/applications/velmor.desktop" 2>&1) \
	|| fail "desktop-file-validate refuses the desktop entry: $out"
[ -z "$out" ] || fail "desktop-file-validate warns about the desktop entry: $out"
# The pages as man shows them, without a warning.
for page in velmor velmor-sim velmor-check; do
	out=$(MANWIDTH=80 man -l "$root/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null) \
		|| fail "man -l cannot show $page.6.gz: $out"
	[ -z "$out" ] || fail "man -l warns about $page.6.gz: $out"
done
echo "unpacked under $root"
