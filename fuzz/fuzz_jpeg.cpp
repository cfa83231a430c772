/*
 * Runs the JPEG reader on the fuzzer's bytes and traps when an accepted picture lacks three bytes
 * per pixel: 2 by 2 must hold 12.
 */
#include <cstddef>
#include <cstdint>

#include "engine/formats/readers.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (zorel::fuzz::JpegTooCostly(data, size)) return 0;
  zorel::Raster raster;
  const zorel::LoadStatus status = zorel::ReadJpeg({data, size}, raster);
  // A picture must be the size it claims.
  if (status.Ok() && !raster.Empty() &&
      raster.Data().size() != static_cast<std::size_t>(raster.Width()) *
                                  static_cast<std::size_t>(raster.Height()) * 3) {
    // The trap kills the process, so the fuzzer records the input.
    __builtin_trap();
  }
  return 0;
}
