#include "conversion/convert_bytes.h"

#include <exception>
#include <new>

#include "conversion/error.h"
#include "conversion/product_check.h"
#include "conversion/protected_output.h"
#include "conversion/protected_product.h"
#include "imagefiles/image_loader.h"

namespace zorel {

ConvertedBytes ConvertBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                            const ConversionSnapshot& snapshot, const TgaDate& date) {
  ConvertedBytes result;
  const std::string product = ProductName(name);
  try {
    if (result.reason = MissingStamp(snapshot); !result.reason.empty()) return result;
    Raster picture;
    const LoadStatus status = DecodePicture(name, bytes, picture);
    if (result.reason = WhyNoPicture(status, picture); !result.reason.empty()) return result;
    const DrawnProduct drawn = DrawProduct(std::move(picture), snapshot);
    if (!drawn.skipped.empty()) {
      result.reason = drawn.skipped;
      return result;
    }
    VectorSink sink;
    try {
      GrayRaster scratch;
      WriteProductTga(sink, drawn.picture, AlphaPlaneFor(drawn.picture, drawn.alpha, scratch),
                      ProductStem(name), date);
    } catch (const std::bad_alloc&) {
      result.reason = "cannot write " + product + ": out of memory";
      return result;
    } catch (const std::exception& e) {
      result.reason = "cannot write " + product + ": " + e.what();
      return result;
    }
    if (drawn.grid && snapshot.checkProducts) {
      result.reason = CheckProductBytes(sink.bytes, *drawn.grid, product);
      if (!result.reason.empty()) return result;
    }
    result.product = product;
    result.bytes = std::move(sink.bytes);
  } catch (const std::bad_alloc&) {
    result = ConvertedBytes{};
    result.reason = "out of memory";
  } catch (const std::exception& e) {
    result = ConvertedBytes{};
    result.reason = e.what();
  }
  return result;
}

ProtectionMask MakeMaskFromBytes(OutputSize size, Protection method, const std::string& stampName,
                                 std::span<const std::uint8_t> stampBytes) {
  const int side = MaskSide(static_cast<int>(size));
  const bool colour = method == Protection::kMeshTransparent;
  if (stampName.empty() && stampBytes.empty()) {
    return MaskFromPicture(BuiltInStamp(side, colour), side, colour);
  }
  Raster stamp;
  const LoadStatus status = DecodePicture(stampName, stampBytes, stamp);
  if (const std::string why = WhyNoPicture(status, stamp); !why.empty()) {
    throw Error("Cannot read the stamp picture \"" + stampName + "\": " + why);
  }
  return MaskFromPicture(std::move(stamp), side, colour);
}

}  // namespace zorel
