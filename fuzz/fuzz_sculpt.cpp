#include <cstddef>
#include <cstdint>

#include "engine/formats/readers.h"
#include "engine/product/sculpt_grid.h"
#include "fuzz_limits.h"

// Any picture the TGA reader accepts goes through the grid reader, the way a
// sculpt map does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (zorel::fuzz::TgaTooCostly(data, size)) return 0;
  zorel::Raster raster;
  if (!zorel::ReadTga({data, size}, raster).Ok()) return 0;
  static zorel::SculptGrid grid;
  const int result = zorel::ReadSculptGrid(raster, grid);
  if (result == 0 && zorel::SculptStep(raster.Width(), raster.Height()) == 0) __builtin_trap();
  return 0;
}
