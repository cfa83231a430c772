#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "files/interruption.h"

namespace zorel {

namespace {

[[noreturn]] void ThrowErrno(int err) {
  throw WriteError(std::strerror(err));
}

std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kChars) - 2);
  std::string s(6, '0');
  for (char& c : s) c = kChars[pick(generator)];
  return s;
}

// Keeps the temporary name within the 255 bytes a file name may have.
constexpr std::size_t kMaxStemBytes = 200;

// A product arrives a row at a time; one system call per row would cost more
// than building the row.
constexpr std::size_t kWriteBuffer = std::size_t{256} << 10;
constexpr std::size_t kWritebackStep = std::size_t{8} << 20;

}  // namespace

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PublishOutcome PublishNoReplace(const std::string& from, const std::string& to) {
  int err = 0;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return PublishOutcome::kPublished;
  }
  err = errno;
  // Some file systems (and old kernels) lack the no-replace rename; a hard
  // link refuses an existing name just the same.
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return PublishOutcome::kPublished;
    }
    err = errno;
  }
  if (err == EEXIST) {
    return IsDirectory(to) ? PublishOutcome::kFolderHasName : PublishOutcome::kNameTaken;
  }
  ThrowErrno(err);
}

PendingFile::PendingFile(const std::string& folder, const std::string& stem, bool flushToDisk)
    : flushToDisk_(flushToDisk) {
  const std::string shortStem = stem.substr(0, kMaxStemBytes);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + "." + shortStem + "." + RandomSuffix() + ".tmp";
    int err = 0;
    const bool created = CreateTemporaryFile(candidate, [&] {
      // 0666 and the umask, as for any file the user creates.
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      err = errno;
      return fd_ >= 0;
    });
    if (created) {
      tempPath_ = std::move(candidate);
      return;
    }
    if (err != EEXIST) ThrowErrno(err);
  }
  ThrowErrno(EEXIST);
}

PendingFile::~PendingFile() {
  CloseQuietly();
  if (tempPath_.empty()) return;
  if (!published_) ::unlink(tempPath_.c_str());
  ForgetTemporaryFile(tempPath_);
}

void PendingFile::CloseQuietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PendingFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) ThrowErrno(EBADF);
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (buffer_.size() + size > kWriteBuffer) Flush();
  if (size >= kWriteBuffer) return WriteOut(p, size);
  buffer_.insert(buffer_.end(), p, p + size);
}

void PendingFile::Flush() {
  if (buffer_.empty()) return;
  WriteOut(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void PendingFile::WriteOut(const std::uint8_t* p, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A write that stores nothing without an error means the disk is full.
    if (n == 0) ThrowErrno(ENOSPC);
    p += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::size_t>(n);
  }
#if defined(__linux__)
  // A large product starts on its way to the disk while the rest is still
  // being written, so that the flush at the end has little left to wait for.
  if (flushToDisk_ && written_ - handedToDisk_ >= kWritebackStep) {
    ::sync_file_range(fd_, static_cast<off_t>(handedToDisk_),
                      static_cast<off_t>(written_ - handedToDisk_), SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
  }
#endif
}

void PendingFile::Finish(FlushTiming when) {
  if (fd_ < 0) ThrowErrno(EBADF);
  try {
    Flush();
  } catch (const WriteError&) {
    CloseQuietly();
    throw;
  }
  awaitsFlush_ = flushToDisk_;
  if (awaitsFlush_ && when == FlushTiming::kLater) return;
  FlushAndClose(false);
  if (flushError_ != 0) ThrowErrno(flushError_);
}

void PendingFile::FlushAndClose(bool fileSystemFlushed) {
  int err = 0;
  if (awaitsFlush_) {
    awaitsFlush_ = false;
    // Some file systems report a full disk only when the data is flushed, and
    // without the flush a crash soon after publishing can leave an empty
    // product under its final name.
    int result = 0;
#if defined(__linux__)
    // After a flush of the whole file system the data is on the disk already;
    // waiting on the file's own range reports a write error that hit this
    // file, and this file only.
    if (fileSystemFlushed) {
      result = ::sync_file_range(
          fd_, 0, 0,
          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    } else {
      result = ::fsync(fd_);
    }
#else
    (void)fileSystemFlushed;
    result = ::fsync(fd_);
#endif
    if (result != 0 && errno != EINVAL && errno != EROFS) err = errno;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR && err == 0) err = errno;
  flushError_ = err;
}

void FlushTogether(const std::vector<PendingFile*>& files) {
  std::vector<PendingFile*> waiting;
  for (PendingFile* f : files) {
    if (f != nullptr && f->awaitsFlush_) waiting.push_back(f);
  }
  bool flushed = false;
#if defined(__linux__)
  // One file gains nothing from flushing its whole file system.
  if (waiting.size() > 1) {
    flushed = true;
    std::vector<dev_t> devices;
    for (PendingFile* f : waiting) {
      struct stat st {};
      if (::fstat(f->fd_, &st) != 0) {
        flushed = false;
        break;
      }
      if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end()) continue;
      devices.push_back(st.st_dev);
      if (::syncfs(f->fd_) != 0) flushed = false;
    }
  }
#endif
  // Where a file system could not be flushed whole, each file is flushed alone.
  for (PendingFile* f : waiting) f->FlushAndClose(flushed);
}

void PendingFile::MakeSafeBeforePublishing() {
  if (awaitsFlush_) FlushAndClose(false);
  // Also the error of a flush made together with other files.
  if (flushError_ != 0) ThrowErrno(flushError_);
  if (fd_ >= 0) Finish();
}

PublishOutcome PendingFile::Publish(const std::string& path) {
  MakeSafeBeforePublishing();
  const PublishOutcome outcome = PublishNoReplace(tempPath_, path);
  if (outcome == PublishOutcome::kPublished) published_ = true;
  return outcome;
}

PublishOutcome PendingFile::PublishReplacing(const std::string& path) {
  MakeSafeBeforePublishing();
  if (IsDirectory(path)) return PublishOutcome::kFolderHasName;
  if (::rename(tempPath_.c_str(), path.c_str()) != 0) ThrowErrno(errno);
  published_ = true;
  return PublishOutcome::kPublished;
}

}  // namespace zorel
