# The core sources that converting bytes in memory needs: no files, no
# threads, no settings store.
set(ZOREL_WEB_CORE_SOURCES
  imagefiles/bmp_header.cpp
  imagefiles/bmp_reader.cpp
  imagefiles/bmp_rle.cpp
  imagefiles/image_format.cpp
  imagefiles/jpeg_reader.cpp
  imagefiles/pixel_memory.cpp
  imagefiles/png_reader.cpp
  imagefiles/raster.cpp
  imagefiles/tga_header.cpp
  imagefiles/tga_reader.cpp
  imagefiles/tga_writer.cpp
  imagefiles/windows1252.cpp
  conversion/grey.cpp
  conversion/lanczos.cpp
  conversion/lanczos_weights.cpp
  conversion/mask.cpp
  conversion/renderers.cpp
  conversion/sculpt_grid.cpp
  ui/vertex_marks.cpp)
