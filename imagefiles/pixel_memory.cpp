/*
 * Provides zeroed pixel memory, on Linux from mmap at 4 MiB and above and from calloc below that.
 * No record is kept of which one served a block: FreePixelMemory decides again from the size, so
 * it must be given the size that was allocated. The one shared state is an atomic hook, called
 * with each requested size before the memory is taken.
 */
#include "imagefiles/pixel_memory.h"

#include <atomic>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorel {

namespace {
#if defined(__linux__)
// Below two huge pages the saving is small.
constexpr std::size_t kLargeBuffer = std::size_t{4} << 20;
constexpr std::uintptr_t kPage = 4096;
#endif
std::atomic<PixelRequestHook> requestHook{nullptr};
}  // namespace

void SetPixelRequestHook(PixelRequestHook hook) {
  requestHook.store(hook);
}

void AdviseHugePages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size < kLargeBuffer) return;
  // madvise wants whole pages: the partial pages at either end are left out.
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // The start rounds up and the end rounds down: 4 MiB at address 4097 gives 8192 to 4198400, so
  // no page shared with other data is advised.
  const std::uintptr_t begin = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (start + size) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void* AllocatePixelMemory(std::size_t size) {
  if (PixelRequestHook hook = requestHook.load(std::memory_order_relaxed)) hook(size);
  // calloc may return null for zero bytes, which would be taken for a failure below.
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
  // This test has to match the one in AllocatePixelMemory, or a mapping would go to free or a heap
  // block to munmap.
  if (size >= kLargeBuffer) {
    munmap(data, size);
    return;
  }
#endif
  std::free(data);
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
