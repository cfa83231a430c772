#include "imagefiles/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zorel {

namespace {
LoadStatus CannotOpen(const std::string& path, const char* why) {
  return LoadStatus::Error(LoadProblem::kCannotOpen,
                           "Cannot open file \"" + path + "\". " + std::string(why));
}

// Mapping and unmapping a file costs two page-table changes, which is more
// than copying a small file; a large one is mapped so that it is not held
// twice.
constexpr std::size_t kReadLimit = std::size_t{1} << 20;

// Reads the whole file into `buffer`; errno on failure, 0 on success. A file
// that shrinks meanwhile gives what it still holds.
int ReadAll(int fd, std::vector<std::uint8_t>& buffer) {
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  buffer.resize(got);
  return 0;
}
// The mapped files of this thread, and how much of each is released.
struct MappedInput {
  const std::uint8_t* begin;
  const std::uint8_t* end;
  const std::uint8_t* released;
};
thread_local std::vector<MappedInput> mappedInputs;

// Released in steps, not row by row: each release is a system call.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;
constexpr std::uintptr_t kPage = 4096;

}  // namespace

void ReleaseConsumedInput(const std::uint8_t* upTo) {
  for (MappedInput& m : mappedInputs) {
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
  if (mapped_) {
    std::erase_if(mappedInputs, [&](const MappedInput& m) { return m.begin == data_; });
    munmap(const_cast<std::uint8_t*>(data_), size_);
  }
  buffer_.clear();
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

LoadStatus FileBytes::Open(const std::string& path) {
  Release();
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return CannotOpen(path, std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return CannotOpen(path, std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return CannotOpen(path, S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file");
  }
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) <= kReadLimit) {
    buffer_.resize(static_cast<std::size_t>(st.st_size));
    if (const int err = ReadAll(fd, buffer_); err != 0) {
      ::close(fd);
      buffer_.clear();
      return CannotOpen(path, std::strerror(err));
    }
    data_ = buffer_.data();
    size_ = buffer_.size();
  } else if (st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      const int err = errno;
      ::close(fd);
      return CannotOpen(path, std::strerror(err));
    }
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = static_cast<std::size_t>(st.st_size);
    mapped_ = true;
    mappedInputs.push_back({data_, data_ + size_, data_});
  }
  ::close(fd);
  return LoadStatus::Picture();
}

}  // namespace zorel
