# The Debian 12 source packages built for the browser: the versions the
# desktop program links (libpng: the main archive's release of 1.6.39).
ZLIB_DEB=1:1.2.13.dfsg-1
ZLIB_DIR=zlib-1.2.13.dfsg
LIBPNG_DEB=1.6.39-2+deb12u5
LIBPNG_DIR=libpng1.6-1.6.39
LIBJPEG_DEB=1:2.1.5-2
LIBJPEG_DIR=libjpeg-turbo-2.1.5
# OpenJPEG codes the upload; the main archive carries the release the desktop
# program links.
OPENJPEG_DEB=2.5.0-2+deb12u3
OPENJPEG_DIR=openjpeg2-2.5.0
