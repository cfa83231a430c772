#include "conversion/mask.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "conversion/error.h"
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

// The user's stamp picture at its own size. A file that gives no picture is
// an error too, so that no product carries an undefined stamp.
Raster ReadStampPicture(const std::string& path) {
  Raster picture;
  const LoadStatus status = LoadPicture(path, picture);
  if (status.raised) throw Error(DescribeLoad(path, status));
  if (!status.Ok() || picture.Empty())
    throw Error("Cannot read the stamp picture \"" + path + "\".");
  return picture;
}

Raster ReadBuiltInPicture(int side, bool colour) {
  const std::string name =
      std::string("ZOREL") + (side == 64 ? "064" : "128") + (colour ? "C" : "M");
  Raster picture;
  const LoadStatus status = ReadBmp(EmbeddedResource(name), picture);
  if (!status.Ok() || picture.Width() != side || picture.Height() != side)
    throw Error("The built-in stamp picture " + name + " is damaged.");
  return picture;
}

}  // namespace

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

ProtectionMask MakeMask(int tgaSize, int protectMethod, const std::string& alphaImage) {
  const int side = MaskSide(tgaSize);
  const bool colour = protectMethod != 0;

  Raster working;
  if (IsRegularFile(alphaImage)) {
    working = ReadStampPicture(alphaImage);
    // Stretched to the square, never cropped; a picture of the right size is used as it is.
    if (working.Width() != side || working.Height() != side)
      working = ResampleLanczos3(working, side, side);
  } else {
    working = ReadBuiltInPicture(side, colour);
  }
  working.DropAlpha();
  working.SetBits(24);

  ProtectionMask mask;
  mask.colour = colour;
  if (colour) {
    mask.picture = std::move(working);
  } else {
    mask.grey = ConvertToGray(working);
  }
  return mask;
}

void BuildMask() {
  // Assigned only once the new mask is complete, so a failure keeps the old one.
  MaskImage = MakeMask(TgaSize, ProtectMethod, AlphaImage);
}

}  // namespace zorel
