// Alone in their file: a test program that watches the sizes of pixel
// blocks links its own pair in place of these two.

#include <cstdlib>
#include <new>

#include "engine/pixels/pixel_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorel {

#if defined(__linux__)
namespace {
// Blocks this large come straight from the system as untouched pages.
constexpr std::size_t kLargeBuffer = std::size_t{4} << 20;
}  // namespace
#endif

void* AllocatePixelMemory(std::size_t size) {
  if (size == 0) size = 1;
#if defined(__linux__)
  if (size >= kLargeBuffer) {
    // Fresh anonymous pages read as zero and cost nothing until written.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    AdviseHugePages(p, size);
    return p;
  }
#endif
  void* p = std::calloc(size, 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void FreePixelMemory(void* data, std::size_t size) noexcept {
  if (data == nullptr) return;
  if (size == 0) size = 1;
#if defined(__linux__)
  if (size >= kLargeBuffer) {
    munmap(data, size);
    return;
  }
#endif
  std::free(data);
}

}  // namespace zorel
