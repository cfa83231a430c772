#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/load_status.h"

namespace zorel {

// A whole regular file, read into memory of our own. Read, not mapped: a
// mapped file that another program shortens while we decode it ends the
// process with SIGBUS; a read copy cannot change under us. A large file is
// read into pages of its own that can be given back while the picture is
// decoded from it (ReleaseBefore), so that the file and the picture are not
// both held whole.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Reads `path`; a missing file, a directory, a device or a failed open gives
  // kCannotOpen with "Cannot open file \"path\". reason". A file larger than
  // kMaxInputBytes (engine/formats/limits.h) is an error (kTooLarge). A file that
  // shrinks while it is read gives the bytes read, which the readers take as a
  // truncated file.
  LoadStatus Open(const std::string& path);

  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

  // Nothing before `offset` will be read again: a large file's pages before
  // it may go back to the system (they then read as zeros); at the file's
  // size, all of them.
  void ReleaseBefore(std::size_t offset);

 private:
  void Release();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint8_t* pages_ = nullptr;  // a large file's own pages
  std::size_t pagesSize_ = 0;
  std::size_t released_ = 0;          // pages before this offset are given back
  std::vector<std::uint8_t> buffer_;  // a small file's bytes
};

}  // namespace zorel
