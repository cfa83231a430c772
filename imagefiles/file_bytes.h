#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagefiles/load_status.h"

namespace zorel {

// A whole regular file, read into memory. Read, not mapped: a mapped file
// that another program shortens while we decode it ends the process with
// SIGBUS; a read copy cannot change under us.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Reads `path`; a missing file, a directory, a device or a failed open gives
  // kCannotOpen with "Cannot open file \"path\". reason". A file larger than
  // kMaxFileBytes is an error (kTooLarge): no picture within the pixel
  // limits needs that much. A file that shrinks while it is read gives the
  // bytes read, which the readers take as a truncated file.
  LoadStatus Open(const std::string& path);

  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  static constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace zorel
