/*
 * Remembers a stamp of what a run published under each path, and later tells whether the file
 * there is still that product. Note stamps the file through StampOf and stores the result under
 * Key(path); StateOf fetches that entry, stamps the file afresh and compares the two. The mutex
 * guards the map alone: file contents are read outside it, so a large product does not hold up
 * other threads.
 */
#include "files/written_products.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zorel {

namespace {

// FNV-1a, 64 bits: it tells a changed product from the one written, which
// no one is trying to fool.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

constexpr std::size_t kReadChunk = std::size_t{64} << 10;

class OpenFile {
 public:
  // O_NOFOLLOW makes the open fail when the last part of the path is a link, which is how a link
  // gets no stamp.
  explicit OpenFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

std::int64_t ModifiedNs(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The same file by two names ("maps/./a.tga", "/home/u/maps/a.tga") is
// noted once.
std::string Key(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // Works on the text alone, so links are not resolved; if no absolute path can be formed, the
  // path as given is the key.
  return ec ? path : absolute.lexically_normal().string();
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat sees the link itself, so a dangling link counts as present and StateOf answers kChanged,
  // not kGone.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  const OpenFile file(path);
  if (file.Fd() < 0) return std::nullopt;
  struct stat before {};
  if (::fstat(file.Fd(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.hash = kFnvOffset;
  std::vector<unsigned char> chunk(kReadChunk);
  for (;;) {
    const ssize_t n = ::read(file.Fd(), chunk.data(), chunk.size());
    if (n < 0) {
      // A signal interrupted the read before any byte came; nothing is lost by trying again.
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      stamp.hash = (stamp.hash ^ chunk[static_cast<std::size_t>(i)]) * kFnvPrime;
    }
    stamp.size += static_cast<std::uint64_t>(n);
  }
  // Written to while it was read: its bytes are no one state of the file.
  struct stat after {};
  if (::fstat(file.Fd(), &after) != 0 || ModifiedNs(after) != ModifiedNs(before) ||
      static_cast<std::uint64_t>(after.st_size) != stamp.size) {
    return std::nullopt;
  }
  stamp.modifiedNs = ModifiedNs(before);
  return stamp;
}

bool WrittenProducts::Note(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!stamp) {
    // An earlier product's stamp must not outlive a failed read, or StateOf would judge the new
    // file by it.
    stamps_.erase(Key(path));
    return false;
  }
  stamps_[Key(path)] = *stamp;
  return true;
}

WrittenState WrittenProducts::StateOf(const std::string& path) const {
  std::optional<FileStamp> noted;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = stamps_.find(Key(path));
    if (it == stamps_.end()) return WrittenState::kNotWritten;
    noted = it->second;
  }
  if (!Exists(path)) return WrittenState::kGone;
  // A file that gives no stamp compares unequal to the noted one, so an unreadable file or a link
  // counts as changed.
  return StampOf(path) == noted ? WrittenState::kUnchanged : WrittenState::kChanged;
}

}  // namespace zorel
