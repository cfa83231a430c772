#include "files/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/formats/limits.h"
#include "engine/pixels/pixel_memory.h"

namespace zorel {

namespace {
LoadStatus CannotOpen(const std::string& path, const char* why) {
  return LoadStatus::Error(LoadProblem::kCannotOpen,
                           "Cannot open file \"" + path + "\". " + std::string(why));
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Fills `into` from the file; the count read (short when the file shrank
// meanwhile), or -errno.
long long ReadAll(int fd, std::uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -static_cast<long long>(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

// Below this a file goes into a plain buffer: pages of our own cost two
// page-table changes, more than a small file is worth.
constexpr std::size_t kPagesFrom = std::size_t{1} << 20;

// Given back in steps, not row by row: each release is a system call.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;
constexpr std::size_t kPage = 4096;

}  // namespace

void FileBytes::ReleaseBefore(std::size_t offset) {
  // A small file's buffer is kept whole; pages_ starts on a page boundary.
  if (pages_ == nullptr || offset > size_) return;
  // Parts of the file go in steps, the whole file at once.
  const bool whole = offset == size_;
  if (!whole && offset < released_ + kReleaseStep) return;
  const std::size_t stop = whole ? pagesSize_ : offset & ~(kPage - 1);
  if (stop <= released_) return;
  madvise(pages_ + released_, stop - released_, MADV_DONTNEED);
  released_ = stop;
}

FileBytes::~FileBytes() {
  Release();
}

void FileBytes::Release() {
  if (pages_ != nullptr) munmap(pages_, pagesSize_);
  pages_ = nullptr;
  pagesSize_ = 0;
  released_ = 0;
  buffer_.clear();
  data_ = nullptr;
  size_ = 0;
}

LoadStatus FileBytes::Open(const std::string& path) {
  Release();
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) return CannotOpen(path, std::strerror(errno));
  struct stat st {};
  if (fstat(file.fd, &st) != 0) return CannotOpen(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    return CannotOpen(path, S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file");
  }
  if (st.st_size > kMaxInputBytes) {
    return LoadStatus::Error(LoadProblem::kTooLarge, kInputTooLarge);
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size == 0) return LoadStatus::Picture();

  std::uint8_t* into = nullptr;
  if (size < kPagesFrom) {
    buffer_.resize(size);
    into = buffer_.data();
  } else {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return CannotOpen(path, std::strerror(errno));
    pages_ = static_cast<std::uint8_t*>(p);
    pagesSize_ = size;
    AdviseHugePages(pages_, size);
    into = pages_;
  }
  const long long got = ReadAll(file.fd, into, size);
  if (got < 0) {
    Release();
    return CannotOpen(path, std::strerror(static_cast<int>(-got)));
  }
  data_ = into;
  size_ = static_cast<std::size_t>(got);
  return LoadStatus::Picture();
}

}  // namespace zorel
