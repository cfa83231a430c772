#include "imagefiles/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "imagefiles/pixel_memory.h"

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

// The large files of this thread, and how much of each is given back.
struct HeldInput {
  const std::uint8_t* begin;
  const std::uint8_t* end;
  const std::uint8_t* released;
};
thread_local std::vector<HeldInput> heldInputs;

// Given back in steps, not row by row: each release is a system call.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;
constexpr std::uintptr_t kPage = 4096;

}  // namespace

void ReleaseConsumedInput(const std::uint8_t* upTo) {
  for (HeldInput& m : heldInputs) {
    if (upTo <= m.begin || upTo > m.end) continue;
    if (upTo <= m.released || static_cast<std::size_t>(upTo - m.released) < kReleaseStep) return;
    const auto start = reinterpret_cast<std::uintptr_t>(m.released);
    const auto stop = reinterpret_cast<std::uintptr_t>(upTo) & ~(kPage - 1);
    if (stop > start) madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTNEED);
    m.released = reinterpret_cast<const std::uint8_t*>(stop);
    return;
  }
}

FileBytes::~FileBytes() {
  Release();
}

void FileBytes::Release() {
  if (pages_ != nullptr) {
    std::erase_if(heldInputs, [&](const HeldInput& m) { return m.begin == pages_; });
    munmap(pages_, pagesSize_);
  }
  pages_ = nullptr;
  pagesSize_ = 0;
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
  if (st.st_size > kMaxFileBytes) {
    return LoadStatus::Error(LoadProblem::kTooLarge, "file too large for a picture");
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
  if (pages_ != nullptr) heldInputs.push_back({pages_, pages_ + size_, pages_});
  return LoadStatus::Picture();
}

}  // namespace zorel
