#include "conversion/mask.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "conversion/grey.h"
#include "conversion/lanczos.h"
#include "imagefiles/image_loader.h"
#include "imagefiles/readers.h"
#include "resources/embedded.h"
#include "settings/settings.h"

namespace zorel {

ProtectionMask MaskImage;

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

// The user's stamp picture at its own size. A file that gives no picture is
// an error too, so that no product carries an undefined stamp.
Raster ReadStampPicture(const std::string& path) {
  const std::optional<FileIdentity> before = IdentityOf(path);
  StampCache& cache = LastStamp();
  {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (before && cache.identity == before) return cache.picture;
  }
  Raster picture;
  const LoadStatus status = LoadPicture(path, picture);
  if (!status.Ok() || picture.Empty()) {
    // Said as the stamp's fault, with the loader's reason; an open error
    // names the file itself already.
    std::string reason = status.Ok() ? "the file holds no picture" : status.detail;
    const std::string openPrefix = "Cannot open file \"" + path + "\". ";
    if (reason.rfind(openPrefix, 0) == 0) reason.erase(0, openPrefix.size());
    throw Error("Cannot read the stamp picture \"" + path + "\": " + reason);
  }
  // Kept only when the file did not change while it was read.
  if (before && IdentityOf(path) == before) {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    cache.identity = before;
    cache.picture = picture;
  }
  return picture;
}

}  // namespace

Raster BuiltInStamp(int side, bool colour) {
  const std::string name =
      std::string("ZOREL") + (side == 64 ? "064" : "128") + (colour ? "C" : "M");
  Raster picture;
  const LoadStatus status = ReadBmp(EmbeddedResource(name), picture);
  if (!status.Ok() || picture.Width() != side || picture.Height() != side)
    throw Error("The built-in stamp picture " + name + " is damaged.");
  return picture;
}

Raster ProtectionMask::AsPicture() const {
  if (colour) return picture;
  Raster out(grey.Width(), grey.Height());
  for (int y = 0; y < grey.Height(); ++y) {
    for (int x = 0; x < grey.Width(); ++x) {
      const std::uint8_t g = grey.Pixel(x, y);
      out.SetPixel(x, y, MakeColor(g, g, g));
    }
  }
  return out;
}

GrayRaster ProtectionMask::AsGrey() const {
  return colour ? ConvertToGray(picture) : grey;
}

int MaskSide(int tgaSize) {
  return std::max(tgaSize, 1) * 64;
}

ProtectionMask MaskFromPicture(Raster stamp, int side, bool colour) {
  // Stretched to the square, never cropped; a picture of the right size is used as it is.
  if (stamp.Width() != side || stamp.Height() != side) stamp = ResampleLanczos3(stamp, side, side);
  stamp.DropAlpha();
  stamp.SetBits(24);

  ProtectionMask mask;
  mask.colour = colour;
  if (colour) {
    mask.picture = std::move(stamp);
  } else {
    mask.grey = ConvertToGray(stamp);
  }
  return mask;
}

ProtectionMask MakeMask(int tgaSize, int protectMethod, const std::string& alphaImage) {
  const int side = MaskSide(tgaSize);
  const bool colour = protectMethod != 0;
  return MaskFromPicture(
      IsRegularFile(alphaImage) ? ReadStampPicture(alphaImage) : BuiltInStamp(side, colour), side,
      colour);
}

void BuildMask() {
  // Assigned only once the new mask is complete, so a failure keeps the old one.
  MaskImage = MakeMask(TgaSize, ProtectMethod, AlphaImage);
}

}  // namespace zorel
