#include "imagefiles/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
}  // namespace

FileBytes::~FileBytes() {
  Release();
}

void FileBytes::Release() {
  if (mapped_) munmap(const_cast<std::uint8_t*>(data_), size_);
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
  }
  ::close(fd);
  return LoadStatus::Picture();
}

}  // namespace zorel
