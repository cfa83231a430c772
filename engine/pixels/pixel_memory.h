#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace zorel {

// Memory for pixels, always handed out zeroed. Large blocks come straight
// from the system as untouched pages with a request for huge pages: filling a
// fresh 48 MB picture in 4 KB pages costs thousands of page faults, which on
// some virtual machines take longer than decoding the picture, and a page is
// only held once something is written to it.
// (Both in pixel_blocks.cpp.)
void* AllocatePixelMemory(std::size_t size);
void FreePixelMemory(void* data, std::size_t size) noexcept;

// Advice to use huge pages for memory not yet touched; a hint only.
void AdviseHugePages(void* data, std::size_t size);

// Since every block arrives zeroed, an element made without a value is left
// as it is: growing a buffer writes nothing. Buffers therefore grow only from
// empty (NewPixelBuffer), never after shrinking.
template <class T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// A pixel buffer of `size` bytes, all `fill`; a zero fill touches no page.
PixelBytes NewPixelBuffer(std::size_t size, std::uint8_t fill);

}  // namespace zorel
