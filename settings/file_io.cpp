/*
 * Reads files under a size limit, keeps copies of them, and swaps in new content through a
 * temporary file and a rename. The functions that write return an empty text for success and
 * otherwise the reason. No state is shared between calls, but PrepareFolderFor has to come before
 * ReplaceFile when the folder may not exist, since ReplaceFile creates none.
 */
#include "settings/file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace zorel {

// The char8_t string makes the path constructor take the bytes as UTF-8, whatever narrow encoding
// the system uses.
std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

SmallFile ReadSmallFile(const std::string& path, std::size_t limit) {
  SmallFile file;
  const std::filesystem::path fsPath = PathFromUtf8(path);
  std::error_code error;
  const auto status = std::filesystem::status(fsPath, error);
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
      (!error && status.type() == std::filesystem::file_type::not_found)) {
    return file;
  }
  // The returns above keep the default kMissing; from here on an early return means kFailed unless
  // the status is set again.
  file.status = SmallFile::Status::kFailed;
  if (error) {
    file.reason = error.message();
    return file;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    file.reason = "it is a folder";
    return file;
  }
  // A pipe or a device could block the reader for good.
  if (status.type() != std::filesystem::file_type::regular) {
    file.reason = "not a regular file";
    return file;
  }
  const auto size = std::filesystem::file_size(fsPath, error);
  // A failed size query is not fatal: the read below then makes room for limit + 1 bytes and finds
  // out for itself.
  if (!error && size > limit) {
    file.status = SmallFile::Status::kTooLarge;
    return file;
  }
  std::ifstream in(fsPath, std::ios::binary);
  if (!in) {
    file.reason = std::strerror(errno);
    return file;
  }
  // Read one byte past the limit: the size on disk may change under us. The
  // buffer starts at the size on disk plus that byte and grows to the limit
  // only for a file that grew meanwhile: zero-filling the whole limit costs
  // more than reading a settings file (hundreds of page faults at start-up).
  std::size_t room = !error && size < limit ? static_cast<std::size_t>(size) + 1 : limit + 1;
  std::size_t got = 0;
  // With a limit of 100 and 40 bytes on disk, the first round asks for 41. Getting 40 ends the
  // loop; getting 41 means the file grew, so a second round reads on from there, up to 101 in all.
  for (;;) {
    file.bytes.resize(room);
    in.read(reinterpret_cast<char*>(file.bytes.data() + got),
            static_cast<std::streamsize>(room - got));
    if (in.bad()) {
      file.bytes.clear();
      file.reason = "read error";
      return file;
    }
    got += static_cast<std::size_t>(in.gcount());
    if (got < room || room == limit + 1) break;
    room = limit + 1;
  }
  file.bytes.resize(got);
  // Only the extra byte can bring the count past the limit, so a file of exactly the limit is
  // still accepted.
  if (file.bytes.size() > limit) {
    file.bytes.clear();
    file.status = SmallFile::Status::kTooLarge;
    return file;
  }
  file.status = SmallFile::Status::kRead;
  return file;
}

std::vector<std::uint8_t> ReadFileStart(const std::string& path, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // When the file did not open, the read extracts nothing and gcount is 0, which leaves the result
  // empty.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string KeepCopyBeside(const std::string& path, const std::string& suffix, std::string& copy) {
  // For "a.reg" and ".bak" the names tried are "a.reg.bak", "a.reg.bak-2" and so on up to "-999".
  // After a failure `copy` holds the last name tried, not a file that was made.
  for (int n = 1; n < 1000; ++n) {
    copy = path + suffix;
    if (n > 1) copy.append("-").append(std::to_string(n));
    std::error_code error;
    // Fails rather than replace a copy kept earlier.
    if (std::filesystem::copy_file(PathFromUtf8(path), PathFromUtf8(copy),
                                   std::filesystem::copy_options::none, error)) {
      return {};
    }
    // Only a taken name is worth another try; any other error ends the search with its reason.
    if (error != std::errc::file_exists) return error.message();
  }
  return "too many copies kept already";
}

std::string PrepareFolderFor(const std::string& path) {
  const std::filesystem::path folder = PathFromUtf8(path).parent_path();
  // A bare file name has no parent path and goes into the current folder, so there is nothing to
  // create.
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder " + folder.string() + ": " + error.message();
#ifndef _WIN32
  // create_directories also succeeds for a folder that was there already, so write access needs
  // its own check. Adding a file takes both the write and the search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write into the folder " + folder.string() + ": " + std::strerror(errno);
  }
#endif
  return {};
}

#ifndef _WIN32

namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

// write may accept only part of the bytes, so the span shrinks by what was taken until it is
// empty. A signal before anything was written just repeats the call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself survive a power cut; a failure here loses nothing.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Replace what a link points to rather than the link itself.
  std::string target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      target = resolved;
      // realpath allocates its result with malloc, so it is freed here once copied.
      std::free(resolved);
    }
  }
  // From here `info` describes the target and no longer the link; its mode is used below only when
  // this call succeeded.
  const bool existed = ::stat(target.c_str(), &info) == 0;

  // The temporary file lies in the target's own folder because rename cannot cross file systems.
  // mkstemp replaces the X characters in place, so `temp` then holds the real name.
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return ErrnoText();
  std::string reason;
  // mkstemp makes the file private to its owner, so the old file's permission bits are carried
  // over; the mask drops the file type bits. A file that did not exist before stays private.
  if (existed && ::fchmod(fd, info.st_mode & 07777) != 0) reason = ErrnoText();
  if (reason.empty() && !WriteAll(fd, bytes)) reason = ErrnoText();
  // The content must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (reason.empty() && ::fsync(fd) != 0) reason = ErrnoText();
  // close runs even after a failure, so the descriptor is not leaked, but its error does not
  // replace an earlier reason.
  if (::close(fd) != 0 && reason.empty()) reason = ErrnoText();
  if (reason.empty() && ::rename(temp.c_str(), target.c_str()) != 0) reason = ErrnoText();
  if (!reason.empty()) {
    ::unlink(temp.c_str());
    return reason;
  }
  const std::size_t slash = target.rfind('/');
  // "a.reg" syncs ".", "/a.reg" syncs "/" and "/x/a.reg" syncs "/x".
  SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash));
  return {};
}

#else

std::string ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path target = PathFromUtf8(path);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors from buffered bytes before the stream is tested.
    out.flush();
    if (!out) {
      // Windows does not delete a file that is still open here, so the stream is closed first. On
      // success the end of the block closes it before the rename.
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return "cannot write the temporary file";
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return error.message();
  }
  return {};
}

#endif

}  // namespace zorel
