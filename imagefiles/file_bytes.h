#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagefiles/load_status.h"

namespace zorel {

// A read-only view of a whole regular file: small files are read into
// memory, large ones mapped.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Reads or maps `path`; a missing file, a directory, a device or a failed open gives
  // kCannotOpen with "Cannot open file \"path\". reason".
  LoadStatus Open(const std::string& path);

  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

 private:
  void Release();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::vector<std::uint8_t> buffer_;  // a small file's bytes
};

// Readers call this as they go: the bytes before `upTo` will not be read
// again. When they lie in a large file that this thread has mapped, the
// system may drop those pages, so that the file and the picture decoded from
// it are not both held whole. Anything else is left alone.
void ReleaseConsumedInput(const std::uint8_t* upTo);

}  // namespace zorel
