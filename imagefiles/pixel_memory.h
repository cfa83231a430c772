#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorel {

// A pixel buffer of `size` bytes, all `fill`. Large buffers ask the system
// for huge pages before their first touch: filling a fresh 48 MB picture in
// 4 KB pages costs thousands of page faults, which on some virtual machines
// take longer than decoding the picture.
std::vector<std::uint8_t> NewPixelBuffer(std::size_t size, std::uint8_t fill);

// The same advice for memory not yet touched; a hint only, failures ignored.
void AdviseHugePages(void* data, std::size_t size);

}  // namespace zorel
