#include "engine/pixels/pixel_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorel {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {
// Below two huge pages the saving is small.
constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;
constexpr std::uintptr_t kPage = 4096;
}  // namespace
#endif

void AdviseHugePages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size < kHugePagesFrom) return;
  // madvise wants whole pages: the partial pages at either end are left out.
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (start + size) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

PixelBytes NewPixelBuffer(std::size_t size, std::uint8_t fill) {
  PixelBytes pixels;
  if (fill == 0) {
    pixels.resize(size);
  } else {
    pixels.resize(size, fill);
  }
  return pixels;
}

}  // namespace zorel
