#!/usr/bin/env bash
# Builds zlib, libpng, libjpeg-turbo and OpenJPEG for WebAssembly from the Debian source
# packages in $1 into the prefix $2 (include/, lib/). Plain C, -O2, no SIMD:
# the same decoded bytes as the desktop's libraries.
set -euo pipefail
src=$(realpath "$1")
prefix=$(realpath -m "$2")
source "$(dirname "$0")/versions.sh"
export NODE_PATH=/usr/share/nodejs
cflags=(-O2)
work="$prefix/work"
mkdir -p "$prefix/include" "$prefix/lib" "$work"

# Compiles the listed C files of one library into lib<name>.a.
build_archive() {
  local name=$1 dir=$2
  shift 2
  local objects=()
  mkdir -p "$work/$name"
  for c in "$@"; do
    local o="$work/$name/${c%.c}.o"
    emcc "${cflags[@]}" -I"$dir" -I"$prefix/include" -c "$dir/$c" -o "$o"
    objects+=("$o")
  done
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

echo "zlib $ZLIB_DEB"
z="$src/$ZLIB_DIR"
# The gz* file functions are left out: nothing here opens a file.
build_archive z "$z" adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c \
  inftrees.c trees.c uncompr.c zutil.c
cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

echo "libpng $LIBPNG_DEB"
p="$src/$LIBPNG_DIR"
# The default configuration, as Debian's build generates it.
sed 's|#define PNG_ZLIB_VERNUM 0 /\* unknown \*/|#define PNG_ZLIB_VERNUM 0x12d0|' \
  "$p/scripts/pnglibconf.h.prebuilt" >"$prefix/include/pnglibconf.h"
cp "$p/png.h" "$p/pngconf.h" "$prefix/include/"
build_archive png "$p" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
  pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c

echo "libjpeg-turbo $LIBJPEG_DEB"
j="$src/$LIBJPEG_DIR"
# CMake's size_t probe misfires under emscripten, hence SIZE_T given.
emcmake cmake -S "$j" -B "$work/jpeg" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DSIZE_T=4 \
  >"$work/jpeg-configure.log" 2>&1
cmake --build "$work/jpeg" --target jpeg-static -j"${JOBS:-2}" >"$work/jpeg-build.log"
cp "$work/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$j/jpeglib.h" "$j/jmorecfg.h" "$j/jerror.h" "$work/jpeg/jconfig.h" "$prefix/include/"
echo "OpenJPEG $OPENJPEG_DEB"
o="$src/$OPENJPEG_DIR"
# The library alone, without threads: the upload is coded as the desktop
# program codes it, one picture at a time.
emcmake cmake -S "$o" -B "$work/openjpeg" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF \
  -DOPJ_USE_THREAD=OFF >"$work/openjpeg-configure.log" 2>&1
cmake --build "$work/openjpeg" --target openjp2 -j"${JOBS:-2}" >"$work/openjpeg-build.log"
cp "$work/openjpeg/bin/libopenjp2.a" "$prefix/lib/libopenjp2.a"
cp "$o/src/lib/openjp2/openjpeg.h" "$o/src/lib/openjp2/opj_stdint.h" \
  "$work/openjpeg/src/lib/openjp2/opj_config.h" "$prefix/include/"
rm -rf "$work"
