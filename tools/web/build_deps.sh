#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly, once, into the web cache:
# SDL2, FreeType, SDL2_ttf, SDL2_mixer (Ogg through its own stb_vorbis), Bullet,
# Recast/Detour and Dear ImGui from Debian's source packages, Dear ImGui's and stb's
# implementations compiled here, and the header-only libraries (glm, nlohmann-json,
# CLI11, stb) copied from the Debian packages the desktop build uses.
#   tools/web/build_deps.sh CACHE      (scripts/web calls it; CACHE is the cache folder)
# A library is built again only when its source version or its build options change
# (a stamp per library in CACHE/stamps). Nothing is written into the source tree.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="$1"
src="$cache/src"
build="$cache/build"
prefix="$cache/prefix"
stamps="$cache/stamps"
jobs="${VANTOR_WEB_JOBS:-4}"
mkdir -p "$src" "$build" "$prefix/include" "$prefix/lib/pkgconfig" "$stamps"

# A private apt configuration: source indexes of Debian's releases live in the cache, the
# machine's own apt lists and sources stay as they are. The mirror is the one the machine uses.
mirror="$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
          | grep -oE 'https?://[^ ]+/debian/?' | grep -v security | head -n1 || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
aptdir="$cache/apt"
mkdir -p "$aptdir/lists/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  echo "deb-src [signed-by=$keyring] $mirror bookworm main"
  # Bookworm's Recast/Detour source is not on the mirror; the development release's is.
  echo "deb-src [signed-by=$keyring] $mirror sid main"
} >"$aptdir/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$aptdir/sources.list" -o "Dir::Etc::sourceparts=-"
          -o "Dir::State::Lists=$aptdir/lists" -o "APT::Get::Download-Only=true"
          -o "APT::Sandbox::User=root" -qq)
if [ "$(cat "$aptdir/updated" 2>/dev/null)" != "$(cat "$aptdir/sources.list")" ]; then
  echo "web deps: reading Debian's source indexes"
  apt-get "${apt_opts[@]}" update
  cp "$aptdir/sources.list" "$aptdir/updated"
fi

# fetch PACKAGE VERSION: the upstream tarball of a Debian source package, checked by apt
# against the release's index. Prints the tarball's path.
fetch() {
  local pkg="$1" version="$2"
  local upstream="${version%-*}"
  upstream="${upstream#*:}"
  local tarball
  tarball="$(ls "$src/${pkg}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)"
  if [ -z "$tarball" ]; then
    # The whole source package is asked for; some mirrors lack a part (a .dsc) that the
    # build does not need, so only the upstream tarball decides.
    (cd "$src" && apt-get "${apt_opts[@]}" source --download-only "$pkg=$version" >&2) || true
    tarball="$(ls "$src/${pkg}_${upstream}.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)"
  fi
  if [ -z "$tarball" ]; then
    echo "web deps: the source of $pkg $version could not be fetched (apt-get source $pkg=$version)" >&2
    exit 1
  fi
  echo "$tarball"
}

# unpack TARBALL NAME: a fresh copy of the source in build/NAME-src; prints its folder.
unpack() {
  local tarball="$1" name="$2" dir="$build/$2-src"
  rm -rf "$dir"
  mkdir -p "$dir"
  tar xf "$tarball" -C "$dir" --strip-components=1
  echo "$dir"
}

# done_already NAME KEY: true when NAME was built with exactly KEY (version and options).
done_already() { [ -f "$stamps/$1" ] && [ "$(cat "$stamps/$1")" = "$2" ]; }
mark_done() { echo "$2" >"$stamps/$1"; }

cmake_web() {
  local srcdir="$1" name="$2"
  shift 2
  rm -rf "$build/$name"
  emcmake cmake -S "$srcdir" -B "$build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build/$name.configure.log" 2>&1 \
    || { echo "web deps: configuring $name failed (log: $build/$name.configure.log)" >&2; tail -20 "$build/$name.configure.log" >&2; exit 1; }
  cmake --build "$build/$name" -j "$jobs" >"$build/$name.build.log" 2>&1 \
    || { echo "web deps: building $name failed (log: $build/$name.build.log)" >&2; tail -30 "$build/$name.build.log" >&2; exit 1; }
  cmake --install "$build/$name" >"$build/$name.install.log" 2>&1 \
    || { echo "web deps: installing $name failed (log: $build/$name.install.log)" >&2; exit 1; }
}

# step NAME PACKAGE VERSION OPTIONS...: fetch, unpack, configure, build and install one
# CMake project unless it is there with the same version and options.
step() {
  local name="$1" pkg="$2" version="$3"
  shift 3
  local key="$pkg $version $*"
  if done_already "$name" "$key"; then return; fi
  echo "web deps: building $name ($pkg $version)"
  local tarball dir
  tarball="$(fetch "$pkg" "$version")"
  dir="$(unpack "$tarball" "$name")"
  cmake_web "$dir" "$name" "$@"
  mark_done "$name" "$key"
}

step sdl2 libsdl2 2.26.5+dfsg-1 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step freetype freetype 2.12.1+dfsg-5+deb12u4 -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
step sdl2_ttf libsdl2-ttf 2.20.1+dfsg-2 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
step sdl2_mixer libsdl2-mixer 2.6.2+dfsg-2 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
step bullet bullet 3.24+dfsg-2 -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
step recast recastnavigation 1.6.0+dfsg-3 -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# Dear ImGui: the core and the SDL2 + OpenGL ES 3 backends, with this folder's CMake file.
imgui_key="imgui 1.86+ds-1 $(sha256sum "$here/imgui/CMakeLists.txt" | cut -c1-16)"
if ! done_already imgui "$imgui_key"; then
  echo "web deps: building imgui"
  dir="$(unpack "$(fetch imgui 1.86+ds-1)" imgui)"
  mkdir -p "$build/imgui-cmake"
  cp "$here/imgui/CMakeLists.txt" "$build/imgui-cmake/CMakeLists.txt"
  cmake_web "$build/imgui-cmake" imgui -DIMGUI_SOURCE="$dir"
  mark_done imgui "$imgui_key"
fi

# Header-only libraries, as the desktop build has them from Debian, plus stb's
# implementation (Debian's libstb holds it in a shared library).
headers_key="headers $(dpkg-query -W -f='${Version} ' libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev) $(sha256sum "$here/stb/stb_impl.c" | cut -c1-16)"
if ! done_already headers "$headers_key"; then
  echo "web deps: copying header-only libraries and building stb"
  rm -rf "$prefix/include/glm" "$prefix/include/nlohmann" "$prefix/include/CLI" "$prefix/include/stb"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$prefix/include/"
  emcc -O2 -I"$prefix/include/stb" -c "$here/stb/stb_impl.c" -o "$build/stb_impl.o"
  emar rcs "$prefix/lib/libstb.a" "$build/stb_impl.o"
  mark_done headers "$headers_key"
fi
echo "web deps: ready in $prefix"
