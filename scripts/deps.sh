# Shared by scripts/play and scripts/test: installs what the build and the
# tests need from Debian's packages, or says what to install when not root.

VELMOR_PACKAGES="cmake g++ make libsfml-dev libgl-dev libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool clang"

velmor_missing_packages() {
	local missing=""
	for package in $VELMOR_PACKAGES; do
		if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
			missing="$missing $package"
		fi
	done
	echo "$missing"
}

velmor_install_dependencies() {
	local missing
	missing=$(velmor_missing_packages)
	[ -z "$missing" ] && return 0
	if [ "$(id -u)" != 0 ]; then
		echo "Velmor needs these Debian packages:$missing" >&2
		echo "Install them as root with:" >&2
		echo "  apt-get update && apt-get install -y$missing" >&2
		exit 1
	fi
	echo "Installing:$missing"
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -q
	# shellcheck disable=SC2086
	apt-get install -y -q --no-install-recommends $missing
}

# Configures once, then builds only what changed.
velmor_build() {
	local dir=$1
	shift
	if [ ! -f "$dir/CMakeCache.txt" ]; then
		cmake -S "$VELMOR_ROOT" -B "$dir" "$@"
	fi
	cmake --build "$dir" -j "$(nproc)"
}
