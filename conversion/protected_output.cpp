/*
 * Saves a picture and its stamp as a new TGA in two phases. Preparing settles the alpha plane and
 * fills a pending file, keeping a failure of either step as text in the PreparedProduct.
 * Publishing then picks a free name, moves the file there and turns stored or new errors into a
 * SaveResult. The PreparedProduct is all that passes between the phases, so names are picked in
 * the order of the publish calls, whatever order the files were written in.
 */
#include "conversion/protected_output.h"

#include <cstdint>
#include <exception>
#include <new>

#include "conversion/lanczos.h"
#include "conversion/output_file.h"
#include "conversion/protected_product.h"

namespace zorel {

namespace {

// Another program taking each name we pick, again and again, is not a race
// worth winning forever.
constexpr int kMaxPublishAttempts = 1000;

// `path` without the extension of its file name ("a.b/c.d.png" -> "a.b/c.d").
std::string WithoutExtension(const std::string& path) {
  const std::size_t nameStart = FolderOf(path).size();
  const std::size_t dot = path.find_last_of('.');
  // A dot in the folder part is no extension: in "a.b/c" the last dot, at index 1, lies before the
  // file name, so the path comes back whole.
  if (dot == std::string::npos || dot < nameStart) return path;
  return path.substr(0, dot);
}

// The code stays at its default of -1 and writtenPath stays empty.
SaveResult Failure(const std::string& target, const std::string& why) {
  SaveResult result;
  result.error = "cannot write " + target + ": " + why;
  return result;
}

}  // namespace

PreparedProduct::PreparedProduct() = default;
PreparedProduct::~PreparedProduct() = default;
PreparedProduct::PreparedProduct(PreparedProduct&&) noexcept = default;
PreparedProduct& PreparedProduct::operator=(PreparedProduct&&) noexcept = default;

// The result refers to `alpha` or to `scratch`, so both must outlive its use; `scratch` is left
// untouched when the sizes already match.
const GrayRaster& AlphaPlaneFor(const Raster& picture, const GrayRaster& alpha,
                                GrayRaster& scratch) {
  if (alpha.Width() == picture.Width() && alpha.Height() == picture.Height()) return alpha;
  scratch = ResampleLanczos3(alpha, picture.Width(), picture.Height());
  return scratch;
}

namespace {

// Creates the product's temporary file, has `write` fill it and finishes it;
// errors go to product.writeError.
template <class Write>
void WriteProductFile(PreparedProduct& product, FlushTiming flush, bool flushToDisk,
                      const Write& write) {
  try {
    auto file = std::make_unique<PendingFile>(FolderOf(product.stem), FileNameOf(product.stem),
                                              flushToDisk);
    write(*file);
    file->Finish(flush);
    // Handed over only after Finish has returned: when an earlier step throws, product.file stays
    // null, which PublishProtectedTga takes as a failure even if the error text is empty.
    product.file = std::move(file);
  } catch (const std::bad_alloc&) {
    product.writeError = "out of memory";
  } catch (const std::exception& e) {
    product.writeError = e.what();
  }
}

}  // namespace

PreparedProduct PrepareProtectedTga(const std::string& path, const Raster& picture,
                                    const GrayRaster& alpha, FlushTiming flush, bool flushToDisk) {
  return PrepareProductTga(WithoutExtension(path), picture, alpha, flush, flushToDisk);
}

PreparedProduct PrepareProductTga(const std::string& stem, const Raster& picture,
                                  const GrayRaster& alpha, FlushTiming flush, bool flushToDisk) {
  PreparedProduct product;
  product.stem = stem;
  if (picture.Empty()) {
    product.earlyError = "the picture is empty";
    return product;
  }
  if (alpha.Empty()) {
    product.earlyError = "there is no stamp picture to protect it with";
    return product;
  }
  // Errors before the file is created are reported under the plain name;
  // later ones under the name chosen for the product.
  GrayRaster scratch;
  // A pointer can be set inside the try and used after it. It may point into `scratch`, which
  // lives long enough because WriteProductFile runs the lambda before it returns.
  const GrayRaster* alphaPlane = nullptr;
  try {
    alphaPlane = &AlphaPlaneFor(picture, alpha, scratch);
  } catch (const std::bad_alloc&) {
    product.earlyError = "out of memory";
    return product;
  } catch (const std::exception& e) {
    product.earlyError = e.what();
    return product;
  }
  const TgaDate date = TgaDate::Today();
  WriteProductFile(product, flush, flushToDisk, [&](PendingFile& file) {
    WriteProductTga(file, picture, *alphaPlane, product.stem, date);
  });
  return product;
}

PreparedProduct PrepareProductFile(const std::string& stem, const std::vector<std::uint8_t>& tga,
                                   FlushTiming flush, bool flushToDisk) {
  PreparedProduct product;
  product.stem = stem;
  WriteProductFile(product, flush, flushToDisk,
                   [&](PendingFile& file) { file.Write(tga.data(), tga.size()); });
  return product;
}

// Works once per product: success releases product.file, and a further call then reports failure.
SaveResult PublishProtectedTga(PreparedProduct& product, Notifier& notifier) {
  std::string target = product.stem + kProductExtension;
  if (!product.earlyError.empty()) return Failure(target, product.earlyError);
  try {
    // The name is chosen before writeError is looked at, so a failed product still gives the
    // rename warning and the numbered name in its message.
    target = MakeUniqueFileName(product.stem, kProductExtension, notifier);
    if (!product.writeError.empty() || !product.file) return Failure(target, product.writeError);
    // Each retry may warn again, since MakeUniqueFileName reports every name it numbers.
    for (int attempt = 0; attempt < kMaxPublishAttempts; ++attempt) {
      switch (product.file->Publish(target)) {
        case PublishOutcome::kPublished: {
          product.file.reset();
          SaveResult result;
          result.code = 0;
          result.writtenPath = target;
          return result;
        }
        case PublishOutcome::kFolderHasName:
          // MakeUniqueFileName does not count a folder as occupying a name, so the clash shows
          // only here, and it ends the save instead of trying a number.
          return Failure(target, "a folder has that name");
        case PublishOutcome::kNameTaken:
          // Another program took the name after we chose it: choose again.
          target = MakeUniqueFileName(product.stem, kProductExtension, notifier);
          break;
      }
    }
    return Failure(target, "every name tried was taken meanwhile");
  } catch (const std::bad_alloc&) {
    return Failure(target, "out of memory");
  } catch (const std::exception& e) {
    return Failure(target, e.what());
  }
}

SaveResult SaveProtectedTga(const std::string& path, const Raster& picture, const GrayRaster& alpha,
                            Notifier& notifier) {
  PreparedProduct product = PrepareProtectedTga(path, picture, alpha);
  return PublishProtectedTga(product, notifier);
}

}  // namespace zorel
