#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "imagefiles/load_status.h"

namespace zorel {

// A read-only view of a whole regular file, mapped into memory.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Maps `path`; a missing file, a directory, a device or a failed open gives
  // kCannotOpen with "Cannot open file \"path\". reason".
  LoadStatus Open(const std::string& path);

  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

 private:
  void Release();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace zorel
