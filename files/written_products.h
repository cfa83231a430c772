#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zorel {

// A file as it stood when it was looked at: its size, modification time and
// a hash of its bytes. Equal stamps mean the file is unchanged.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // since the epoch
  std::uint64_t hash = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` as it is now; none when there is
// no such file or it cannot be read whole (a link is not followed, and a
// file that changes while it is read gives none).
std::optional<FileStamp> StampOf(const std::string& path);

// How a file stands against the product noted under its path.
enum class WrittenState {
  kUnchanged,   // the product as it was written: it may be replaced
  kChanged,     // something else is there now, or the product was changed
  kGone,        // nothing is there any more
  kNotWritten,  // no product was noted there
};

// The products a run wrote (a batch, a window's batches), so that a product
// it mends is replaced only while it is what the run wrote and nobody has
// changed it since. Any thread may use it.
class WrittenProducts {
 public:
  // Notes the product just published at `path` as it is now. False when it
  // cannot be read back: then it is not noted, nor is any earlier product
  // of that path, so it is never replaced.
  bool Note(const std::string& path);
  WrittenState StateOf(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, FileStamp> stamps_;  // by absolute, normalised path
};

}  // namespace zorel
