/*
 * Converts a picture held in memory to TGA bytes, and builds the mask that such a conversion
 * stamps with. ConvertBytes decodes, draws, writes and optionally checks, with failures along that
 * path ending as a reason in the result. MakeMaskFromBytes throws instead, so its caller has to
 * handle a bad stamp.
 */
#include "conversion/convert_bytes.h"

#include <exception>
#include <new>

#include "base/error.h"
#include "conversion/product_check.h"
#include "conversion/protected_product.h"
#include "imagefiles/image_loader.h"

namespace zorel {

ConvertedBytes ConvertBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                            const ConversionSnapshot& snapshot, const TgaDate& date) {
  ConvertedBytes result;
  const std::string product = ProductName(name);
  try {
    RequireStamp(snapshot);
    Raster picture;
    RequirePicture(DecodePicture(name, bytes, picture), picture);
    const DrawnProduct drawn = DrawProduct(std::move(picture), snapshot);
    VectorSink sink;
    // Failures while writing get the product's name in front; the new Error is then caught by the
    // outer handlers and becomes the reason.
    try {
      WriteProductTga(sink, drawn.picture, drawn.alpha, ProductStem(name), date);
    } catch (const std::bad_alloc&) {
      throw Error("cannot write " + product + ": out of memory");
    } catch (const std::exception& e) {
      throw Error("cannot write " + product + ": " + e.what());
    }
    // Without a grid there is nothing to compare against, so the check is skipped. It must come
    // before the bytes are moved out.
    if (drawn.grid && snapshot.checkProducts) CheckProductBytes(sink.bytes, *drawn.grid, product);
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
  // Both must be empty: a name without bytes still goes to the decoder.
  if (stampName.empty() && stampBytes.empty()) {
    return MaskFromPicture(BuiltInStamp(side, colour), side, colour);
  }
  Raster stamp;
  try {
    RequirePicture(DecodePicture(stampName, stampBytes, stamp), stamp);
  } catch (const Error& e) {
    throw Error("Cannot read the stamp picture \"" + stampName + "\": " + e.what());
  }
  return MaskFromPicture(std::move(stamp), side, colour);
}

}  // namespace zorel
