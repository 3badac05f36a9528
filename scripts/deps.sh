# Shared by the scripts: the Debian packages each one needs, installed when
# missing, or named with the command to install them when not root.

# Building and running the game (the frame copies through an OpenGL shader;
# network matches over ENet, found with pkg-config).
VELMOR_PLAY_PACKAGES="cmake g++ make pkg-config libsfml-dev libgl-dev libenet-dev"
# The Debian package (cpack -G DEB): dpkg-shlibdeps finds its run-time
# dependencies.
VELMOR_PACKAGE_PACKAGES="dpkg-dev"
# The tests and benchmarks: GoogleTest, Google Benchmark, and for the tests
# that open windows a virtual X server, xdotool to type into the game and the
# X11 headers of the end-to-end test's window helper; groff to format the
# manual pages and man to show them as a player would (minimal Debian systems
# leave it out), desktop-file-validate to check the desktop entry, what
# builds the package the installed game is tested from, and lintian to check
# the package as Debian would.
VELMOR_TEST_PACKAGES="libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool groff-base man-db desktop-file-utils lintian $VELMOR_PACKAGE_PACKAGES"
# Fuzzing: libFuzzer comes with clang's runtime libraries.
VELMOR_FUZZ_PACKAGES="clang libclang-rt-14-dev"

velmor_missing_packages() {
	local missing=""
	for package in "$@"; do
		if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
			missing="$missing $package"
		fi
	done
	echo "$missing"
}

# usage: velmor_install_dependencies PACKAGE...
velmor_install_dependencies() {
	local missing
	missing=$(velmor_missing_packages "$@")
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

# usage: velmor_configure DIR [CMAKE_ARGUMENT...]
# Runs every time: it is quick, and it finds what was installed since, so a
# build folder first made for playing gains the tests.
velmor_configure() {
	local dir=$1
	shift
	cmake -S "$VELMOR_ROOT" -B "$dir" "$@"
}

# usage: velmor_build DIR [TARGET...]   (default: everything)
# Builds only what changed.
velmor_build() {
	local dir=$1
	shift
	if [ $# -gt 0 ]; then
		cmake --build "$dir" -j "$(nproc)" --target "$@"
	else
		cmake --build "$dir" -j "$(nproc)"
	fi
}
