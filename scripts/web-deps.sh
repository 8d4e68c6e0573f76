#!/usr/bin/env bash
# The web build's toolchain and libraries. Installs Debian's emscripten and the browser the web
# test drives, then builds every library the game links from Debian's own source packages into a
# wasm sysroot. emscripten's ports download from the internet, which this build must never need.
#
# The sysroot is kept outside the clone (SP_WEB_CACHE, else the user's cache folder), one folder per
# key: the source package versions, the compiler's version and this script's own text. It is built
# in a scratch folder and renamed into place only when complete, so a run killed half-way never
# leaves a sysroot that looks good. A warm cache makes this script take seconds.
#
# Prints the sysroot's path on its last line of standard output.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${SP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/strikepoint-web}"
jobs="${JOBS:-6}"
log() { echo "web-deps: $*" >&2; }

packages=(emscripten node-acorn chromium chromium-driver python3-selenium fonttools dpkg-dev tcl xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    log "missing Debian packages: ${missing[*]}"
    log "install them with: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
    { apt-get update >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
fi
source "$here/web-env.sh"

# A private apt state with source entries for the archives the machine already uses: the
# machine's own apt configuration is left as it is.
mkdir -p "$cache_root"
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/parts/debian-src.sources" <<EOF
Types: deb-src
URIs: ${SP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
Suites: $suite $suite-updates
Components: main
Signed-By: $keyring

Types: deb-src
URIs: ${SP_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
Suites: $suite-security
Components: main
Signed-By: $keyring
EOF
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
  -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1)
sources=(libsdl2 bullet recastnavigation sqlite3 imgui fmtlib spdlog xxhash)

source_versions() {
  for s in "${sources[@]}"; do
    printf '%s=%s\n' "$s" "$(apt-cache "${apt_opts[@]}" showsrc "$s" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
}
versions="$(source_versions)"
if echo "$versions" | grep -q '=$'; then
  log "updating the source package lists"
  apt-get "${apt_opts[@]}" update >&2
  versions="$(source_versions)"
fi
if echo "$versions" | grep -q '=$'; then
  log "no source package found for: $(echo "$versions" | sed -n 's/=$//p' | tr '\n' ' ')"
  exit 1
fi
key="$( { echo "$versions"; emcc --version | head -1; cat "$0" "$here/web-env.sh"; } | sha256sum | cut -c1-16)"
sysroot="$cache_root/sysroot-$key"
if [ -f "$sysroot/.complete" ]; then
  log "sysroot ready: $sysroot"
  echo "$sysroot"
  exit 0
fi

log "building the wasm sysroot (about 10 minutes the first time)"
work="$(mktemp -d "$cache_root/work-$key.XXXXXX")"
trap 'rm -rf "$work"' EXIT
out="$work/sysroot"
mkdir -p "$out/include" "$out/lib" "$work/src"
(cd "$work/src" && apt-get "${apt_opts[@]}" source "${sources[@]}" >"$work/apt-source.log" 2>&1) ||
  { cat "$work/apt-source.log" >&2; exit 1; }
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

cflags=(-O2)
# Compiles C or C++ files into one static library.
static_lib() {
  local name="$1"; shift
  local objdir="$work/obj/$name"; mkdir -p "$objdir"
  local args=() files=() f
  while [ $# -gt 0 ]; do
    case "$1" in --) shift; files=("$@"); break ;; *) args+=("$1"); shift ;; esac
  done
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c '
    f="$1"; shift; o="$0/$(echo "$f" | sha1sum | cut -c1-12).o"
    case "$f" in *.c) exec emcc "$@" -c "$f" -o "$o" ;; *) exec em++ -std=c++17 "$@" -c "$f" -o "$o" ;; esac
  ' "$objdir" {} "${cflags[@]}" "${args[@]}"
  emar rcs "$out/lib/lib$name.a" "$objdir"/*.o
}

log "SDL2"
sdl="$(srcdir libsdl2)"
emcmake cmake -S "$sdl" -B "$work/build-sdl" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$work/sdl.log" 2>&1 ||
  { tail -40 "$work/sdl.log" >&2; exit 1; }
cmake --build "$work/build-sdl" -j "$jobs" >>"$work/sdl.log" 2>&1 && cmake --install "$work/build-sdl" >>"$work/sdl.log" 2>&1 ||
  { tail -40 "$work/sdl.log" >&2; exit 1; }

log "Bullet"
bullet="$(srcdir bullet)"
emcmake cmake -S "$bullet" -B "$work/build-bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_SHARED_LIBS=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >"$work/bullet.log" 2>&1 || { tail -40 "$work/bullet.log" >&2; exit 1; }
cmake --build "$work/build-bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >>"$work/bullet.log" 2>&1 ||
  { tail -40 "$work/bullet.log" >&2; exit 1; }
find "$work/build-bullet" -name 'lib*.a' -exec cp {} "$out/lib/" \;
mkdir -p "$out/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)

log "recastnavigation"
recast="$(srcdir recastnavigation)"
for part in Recast Detour DetourCrowd; do
  static_lib "$part" -I"$recast/Recast/Include" -I"$recast/Detour/Include" -I"$recast/DetourCrowd/Include" -- "$recast/$part"/Source/*.cpp
  mkdir -p "$out/include/recastnavigation"
  cp "$recast/$part"/Include/*.h "$out/include/recastnavigation/"
done

log "SQLite"
sqlite="$(srcdir sqlite3)"
# The amalgamation is made natively from the source package, then compiled for wasm.
(mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" && "$sqlite/configure" >"$work/sqlite.log" 2>&1 &&
  make sqlite3.c >>"$work/sqlite.log" 2>&1) || { tail -40 "$work/sqlite.log" >&2; exit 1; }
static_lib sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -w -- "$work/build-sqlite/sqlite3.c"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$out/include/"

log "xxhash"
xxh="$(srcdir xxhash)"
static_lib xxhash -- "$xxh/xxhash.c"
cp "$xxh/xxhash.h" "$xxh/xxh3.h" "$out/include/"

log "fmt and spdlog"
fmt="$(srcdir fmtlib)"
static_lib fmt -I"$fmt/include" -- "$fmt/src/format.cc" "$fmt/src/os.cc"
cp -r "$fmt/include/fmt" "$out/include/"
spd="$(srcdir spdlog)"
static_lib spdlog -DSPDLOG_COMPILED_LIB -DSPDLOG_FMT_EXTERNAL -I"$spd/include" -I"$out/include" -- \
  "$spd/src/spdlog.cpp" "$spd/src/stdout_sinks.cpp" "$spd/src/color_sinks.cpp" "$spd/src/file_sinks.cpp" "$spd/src/cfg.cpp"
cp -r "$spd/include/spdlog" "$out/include/"

log "imgui"
imgui="$(srcdir imgui)"
# The OpenGL back end would pick ES 2 on the web by itself; the game draws with ES 3.
static_lib imgui -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -I"$imgui/backends" -I"$out/include/SDL2" -- \
  "$imgui/imgui.cpp" "$imgui/imgui_draw.cpp" "$imgui/imgui_tables.cpp" "$imgui/imgui_widgets.cpp" "$imgui/imgui_demo.cpp" \
  "$imgui/backends/imgui_impl_sdl.cpp" "$imgui/backends/imgui_impl_opengl3.cpp"
mkdir -p "$out/include/imgui"
cp "$imgui"/*.h "$imgui/backends/imgui_impl_sdl.h" "$imgui/backends/imgui_impl_opengl3.h" \
  "$imgui/backends/imgui_impl_opengl3_loader.h" "$out/include/imgui/"

# Header-only libraries come from the machine's own -dev packages: they are not built for a target.
log "header-only libraries"
cp -r /usr/include/glm /usr/include/nlohmann "$out/include/"
cp /usr/include/stb/stb_image_write.h "$out/include/"

echo "$versions" > "$out/versions.txt"
touch "$out/.complete"
rm -rf "$sysroot"
mv "$out" "$sysroot"
log "sysroot ready: $sysroot"
echo "$sysroot"
