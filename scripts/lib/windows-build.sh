# The Windows build in build-windows/, shared by scripts/test-windows and
# scripts/package-windows (sourced from the repository's folder): the Debian
# packages it needs, the Debian source packages of its third-party code, and
# the one CMake configuration of each architecture (x86_64 runs the tests
# under wine64; i686, the product's own architecture, is the package's and
# never runs here: this machine runs no 32-bit programs). Both are optimised
# builds with NDEBUG (RelWithDebInfo); the package strips its copies.

source_dir=$PWD
out=$PWD/build-windows
mkdir -p "$out"

# What the x86_64 test programs run under: wine64 in a prefix with a locale of
# the build folder's own (scripts/test-windows prepares both), saving the
# window tests' pictures in shots/. The x86_64 build's CTest starts each
# program through tests/wine/run-test, configured with these.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_prefix=$out/wineprefix
locale_dir=$out/locale
shots=$out/shots

# The packages of the Windows build itself (autoconf, automake and libtool make
# libsodium's build scripts from its sources, as Debian's own build does).
windows_build_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix dpkg-dev
    libz-mingw-w64-dev autoconf automake libtool)

# Installs the Debian packages named that are missing; nothing is downloaded
# when they are all there.
install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get -o DPkg::Lock::Timeout=600 update
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
}

# The Debian mirror this machine installs its packages from.
debian_mirror() {
    local uri
    uri=$(grep -hE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '{print $2}' | grep -v security | head -n1 || true)
    [ -n "$uri" ] || uri=$(grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list 2>/dev/null |
        sed -E 's/\[[^]]*\]//' | awk '{print $2}' | grep -v security | head -n1 || true)
    echo "${uri:-http://deb.debian.org/debian}"
}

# Sources of Debian source packages, each unpacked in a folder of its own
# under the build folder, through an apt configuration of its own there: the
# system's apt sources stay unchanged.
apt_dir=$out/apt
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
)
apt_updated=""

# The unpacked sources in build-windows/FOLDER that hold the file MARKER.
source_of() {
    local folder=$1 marker=$2 dir
    for dir in "$out/$folder"/*/; do
        [ -f "$dir/$marker" ] && echo "${dir%/}" && return
    done
    echo "$folder sources missing" >&2
    return 1
}

# Fetches source package PACKAGE into build-windows/FOLDER unless its sources
# (recognised by MARKER) are there.
fetch_source() {
    local package=$1 folder=$2 marker=$3 suite
    source_of "$folder" "$marker" >/dev/null 2>&1 && return
    if [ -z "$apt_updated" ]; then
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
        echo "deb-src $(debian_mirror) $suite main" >"$apt_dir/sources.list"
        apt-get "${apt_options[@]}" update
        apt_updated=yes
    fi
    mkdir -p "$out/$folder"
    (cd "$out/$folder" && apt-get "${apt_options[@]}" source "$package")
}

jsoncpp_marker=src/lib_json/json_value.cpp
libarchive_marker=libarchive/archive.h
xz_marker=src/liblzma/api/lzma.h
libsodium_marker=src/libsodium/include/sodium.h

fetch_sources() {
    fetch_source libjsoncpp jsoncpp "$jsoncpp_marker"
    fetch_source libarchive libarchive "$libarchive_marker"
    fetch_source xz-utils xz "$xz_marker"
    fetch_source libsodium libsodium "$libsodium_marker"
}

ccache_options=(${CCACHE_DIR:+-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache})

# A small Linux build for what the Windows tests take from Linux: the demo
# catalogue server (the tests start it) and its archives.
linux_tools=$out/linux
demo_server=$linux_tools/tools/catalog-demo/catalog-demo
build_linux_tools() {
    scripts/deps
    cmake -S "$source_dir" -B "$linux_tools" -G Ninja -DQVX_BUILD_UI=OFF -DQVX_BUILD_TESTS=OFF \
        -DQVX_BUILD_BENCH=OFF "${ccache_options[@]}" >/dev/null
    cmake --build "$linux_tools" -j2 --target catalog-demo catalog-demo-archives
}

# The catalogue built in: scripts/package-windows sets these from its
# argument; every other build has the default, the demo catalogue. They are
# always given, so a build folder never keeps a host another run built in.
catalog_host=127.0.0.1
catalog_port=18080

# Configures build-windows/ARCH (always the same way, whichever script asks,
# but for the catalogue built in) and builds the TARGETs named, or everything.
build() {
    local arch=$1
    shift
    local targets=() wine_options=()
    [ $# -gt 0 ] && targets=(--target "$@")
    [ "$arch" = x86_64 ] && wine_options=(-DQVX_WINE="$wine" -DQVX_WINESERVER="$wineserver"
        -DQVX_WINE_PREFIX="$wine_prefix" -DQVX_WINE_LOCALE="$locale_dir" -DQVX_WINE_SHOTS="$shots")
    cmake -S "$source_dir" -B "$out/$arch" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-$arch.cmake" \
        -DQVX_JSONCPP_SOURCE_DIR="$(source_of jsoncpp "$jsoncpp_marker")" \
        -DQVX_LIBARCHIVE_SOURCE_DIR="$(source_of libarchive "$libarchive_marker")" \
        -DQVX_XZ_SOURCE_DIR="$(source_of xz "$xz_marker")" \
        -DQVX_LIBSODIUM_SOURCE_DIR="$(source_of libsodium "$libsodium_marker")" \
        -DQVX_LINUX_TOOLS_DIR="$linux_tools" -DQVX_BUILD_UI=ON \
        -DQVX_CATALOG_HOST="$catalog_host" -DQVX_CATALOG_PORT="$catalog_port" \
        "${wine_options[@]}" "${ccache_options[@]}" >/dev/null
    cmake --build "$out/$arch" -j2 "${targets[@]}"
}
