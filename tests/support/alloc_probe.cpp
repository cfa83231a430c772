#include "support/alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/pixels/pixel_memory.h"

namespace {
std::atomic<bool> probing{false};
std::atomic<std::size_t> largest{0};

void Record(std::size_t size) {
  if (probing.load(std::memory_order_relaxed)) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
}

void* Allocate(std::size_t size) {
  Record(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// The replacements every allocation of the test program goes through: its
// operator new, and the core's pixel blocks (linked in place of
// imagefiles/pixel_blocks.cpp; zeroed as the core's are).
namespace zorel {

void* AllocatePixelMemory(std::size_t size) {
  Record(size);
  if (void* p = std::calloc(size == 0 ? 1 : size, 1)) return p;
  throw std::bad_alloc();
}

void FreePixelMemory(void* data, std::size_t) noexcept {
  std::free(data);
}

}  // namespace zorel

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace zorel::testing {

LargestAllocation::LargestAllocation() {
  largest = 0;
  probing = true;
}

LargestAllocation::~LargestAllocation() {
  probing = false;
}

std::size_t LargestAllocation::Bytes() const {
  return largest.load();
}

}  // namespace zorel::testing
