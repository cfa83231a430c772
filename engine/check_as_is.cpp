/*
 * Checks a picture as it stands, without rebuilding it: the input is decoded, the reader checks
 * run on it, and findings, verdict and size go into one Result. CheckAsIs turns the exceptions it
 * catches into a reason.
 */
#include "engine/check_as_is.h"

#include <exception>
#include <new>
#include <utility>

#include "base/error.h"
#include "engine/formats/image_format.h"
#include "engine/formats/image_loader.h"
#include "engine/product/product_mark.h"
#include "engine/protected_product.h"
#include "engine/readers/reader_list.h"

namespace zorel {

void CheckPictureAsIs(const Raster& picture, Result& result) {
  ReaderCheck check = CheckReadersAsIs(picture);
  // A Result passed in may hold values from an earlier check; these two have no meaning here.
  result.lod.reset();
  result.physics.reset();
  result.lodError = std::move(check.error);
  result.readers = std::move(check.findings);
  // Keeping the shape needs the map, which is not at hand.
  result.verdict = VerdictOf(result.readers, result.lodError, false);
  result.productWidth = picture.Width();
  result.productHeight = picture.Height();
}

Result CheckAsIs(const Input& input, const Checks& checks) {
  Result result;
  try {
    // When the caller supplies the ends, they are used as given, and both the own-product test and
    // the empty-file test are skipped.
    result.isOwnProduct = !input.ends && IsProtectedProduct(input.bytes);
    const FileEnds ends = input.ends ? *input.ends : EndsOf(input.bytes);
    if (!input.ends && input.bytes.empty() && FormatForPath(input.name) != ImageFormat::kNone) {
      throw Error("the file is empty");
    }
    Raster picture;
    const LoadStatus status = DecodePicture(input.name, input.bytes, picture, ends, input.progress);
    RequirePicture(status, picture);
    result.damage = status.invented;
    CheckPictureAsIs(picture, result);
    if (checks.pictures) {
      // Nothing is redrawn, so both pictures are the same; the copy must precede the move, which
      // gives the pixels away.
      result.mapPicture = picture;
      result.productPicture = std::move(picture);
    }
  } catch (const std::bad_alloc&) {
    // A fresh Result keeps half-finished findings from standing beside the reason.
    Result failed;
    failed.reason = "out of memory";
    return failed;
  } catch (const std::exception& e) {
    Result failed;
    failed.reason = e.what();
    return failed;
  }
  return result;
}

}  // namespace zorel
