#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorel {

// Where a writer puts its bytes. Write either stores every byte or throws.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* data, std::size_t size) = 0;
};

class VectorSink final : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace zorel
