#pragma once

#include <cstddef>

namespace zorel::testing {

// Records the largest single operator new or pixel memory request made while
// it lives (a test program that links this file gets its own pixel blocks), so a test can show that
// a hostile header is refused before the pixels are allocated. Allocations inside libpng and
// libjpeg (malloc) are not seen.
class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  std::size_t Bytes() const;
};

}  // namespace zorel::testing
