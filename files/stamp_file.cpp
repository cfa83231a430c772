#include "files/stamp_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <new>
#include <optional>

#include "base/error.h"
#include "files/file_loader.h"

namespace zorel {

namespace {

bool IsRegularFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// What identifies a file's content without reading it: a file rewritten or
// replaced changes at least its change time.
struct FileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileIdentity& o) const {
    return path == o.path && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The last stamp picture read. Every choice in the setup dialog rebuilds the
// mask; decoding a large stamp each time made the preview lag behind.
struct StampCache {
  std::mutex mutex;
  std::optional<FileIdentity> identity;
  Raster picture;
};

StampCache& LastStamp() {
  static StampCache cache;
  return cache;
}

// The user's stamp picture at its own size, or why there is none: a file
// that gives no picture is refused too, so that no product carries an
// undefined stamp.
Raster LoadStampPicture(const std::string& path, std::string& reason) {
  const std::optional<FileIdentity> before = IdentityOf(path);
  StampCache& cache = LastStamp();
  {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (before && cache.identity == before) return cache.picture;
  }
  Raster picture;
  const LoadStatus status = LoadPicture(path, picture);
  if (!status.Ok() || picture.Empty()) {
    // The loader's reason; an open error names the file itself already.
    reason = status.Ok() ? "the file holds no picture" : status.detail;
    const std::string openPrefix = "Cannot open file \"" + path + "\". ";
    if (reason.rfind(openPrefix, 0) == 0) reason.erase(0, openPrefix.size());
    return {};
  }
  // Kept only when the file did not change while it was read.
  if (before && IdentityOf(path) == before) {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    cache.identity = before;
    cache.picture = picture;
  }
  return picture;
}

Raster ReadStampPicture(const std::string& path) {
  std::string reason;
  Raster picture = LoadStampPicture(path, reason);
  // Said as the stamp's fault.
  if (!reason.empty()) throw Error("Cannot read the stamp picture \"" + path + "\": " + reason);
  return picture;
}

}  // namespace

std::string StampPictureProblem(const std::string& path) {
  std::string reason;
  try {
    LoadStampPicture(path, reason);
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
  }
  return reason;
}

ProtectionMask MakeMask(int tgaSize, int protectMethod, const std::string& alphaImage) {
  const int side = MaskSide(tgaSize);
  const bool colour = protectMethod != 0;
  return MaskFromPicture(
      IsRegularFile(alphaImage) ? ReadStampPicture(alphaImage) : BuiltInStamp(side, colour), side,
      colour);
}

ProtectionMask MakeMask(const Options& options, const std::string& alphaImage) {
  const Options inRange = options.InRange();
  return MakeMask(TgaSizeOf(inRange.size), static_cast<int>(inRange.method), alphaImage);
}

}  // namespace zorel
