#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zorel {

std::filesystem::path PathFromUtf8(const std::string& path);

struct SmallFile {
  enum class Status { kRead, kMissing, kTooLarge, kFailed };
  Status status = Status::kMissing;
  std::vector<std::uint8_t> bytes;
  std::string reason;  // for kFailed
};

// Reads a whole file of at most `limit` bytes. A path whose folder is missing
// or is no folder counts as missing.
SmallFile ReadSmallFile(const std::string& path, std::size_t limit);

// Up to `count` bytes from the start of a file; fewer, or none, when it is
// shorter or cannot be read.
std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t count);

// Copies the file at `path` to `path` + `suffix` (then "-2", "-3"... when that
// name is taken), never over an existing file. Returns the reason when no copy
// was made, else an empty text with the copy's name in `copy`.
std::string KeepCopyBeside(const std::string& path, const std::string& suffix, std::string& copy);

// Creates the folder that will hold `path` and checks that it takes new
// files. Returns the reason when it does not, else an empty text.
std::string PrepareFolderFor(const std::string& path);

// Writes a new file beside `path` and renames it over `path`, so that readers
// see the old file or the new one, never a part. On failure the old file is
// untouched, no temporary file is left, and the reason is returned; on
// success the result is empty.
std::string ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace zorel
