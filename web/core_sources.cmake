# The core sources that converting bytes in memory needs: no file is opened,
# no thread started, no setting read. Functions of these files that do (the
# file batch's, the settings') are never called here and the linker drops them.
set(ZOREL_WEB_CORE_SOURCES
  imagefiles/bmp_header.cpp
  imagefiles/bmp_reader.cpp
  imagefiles/bmp_rle.cpp
  imagefiles/file_bytes.cpp
  imagefiles/image_format.cpp
  imagefiles/image_loader.cpp
  imagefiles/jpeg_reader.cpp
  imagefiles/pixel_blocks.cpp
  imagefiles/pixel_memory.cpp
  imagefiles/picture_kind.cpp
  imagefiles/png_reader.cpp
  imagefiles/raster.cpp
  imagefiles/tga_header.cpp
  imagefiles/tga_reader.cpp
  imagefiles/tga_writer.cpp
  imagefiles/windows1252.cpp
  conversion/conversion_snapshot.cpp
  conversion/convert_bytes.cpp
  conversion/grey.cpp
  conversion/keep_lod.cpp
  conversion/lanczos.cpp
  conversion/lanczos_reference.cpp
  conversion/lanczos_weights.cpp
  conversion/lod_compare.cpp
  conversion/lod_samples.cpp
  conversion/lod_surface.cpp
  conversion/mask.cpp
  conversion/product_check.cpp
  conversion/product_name.cpp
  conversion/protected_product.cpp
  conversion/renderers.cpp
  conversion/sculpt_grid.cpp
  ui/vertex_marks.cpp)
