#include "imagefiles/file_bytes.h"

#include <fcntl.h>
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

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

LoadStatus FileBytes::Open(const std::string& path) {
  bytes_.clear();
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
  bytes_.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes_.size()) {
    const ssize_t n = ::read(file.fd, bytes_.data() + done, bytes_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      bytes_.clear();
      return CannotOpen(path, std::strerror(err));
    }
    if (n == 0) break;  // shortened since fstat
    done += static_cast<std::size_t>(n);
  }
  bytes_.resize(done);
  return LoadStatus::Picture();
}

}  // namespace zorel
