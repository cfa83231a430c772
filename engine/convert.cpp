#include "engine/convert.h"

#include <exception>
#include <new>
#include <utility>

#include "base/error.h"
#include "engine/formats/image_format.h"
#include "engine/formats/image_loader.h"
#include "engine/product/product_mark.h"
#include "engine/product/product_name.h"
#include "engine/protected_product.h"
#include "engine/readers/product_check.h"
#include "engine/readers/reader_list.h"
#include "engine/readers/upload.h"

namespace zorel {

namespace {

// Writes the drawn product to `sink`, or into `result.tga` without one. A
// rebuilt product is small: it is written to memory first and checked there,
// so that a product that fails its check never reaches the sink.
void WriteProduct(const DrawnProduct& drawn, const Conversion& conversion, const std::string& stem,
                  ByteSink* sink, const TgaDate& date, Result& result) {
  const bool check = drawn.grid && conversion.checks.readBack;
  VectorSink memory;
  ByteSink& first = sink != nullptr && !check ? *sink : memory;
  // A writer's or a sink's failure is said with the product's name.
  const auto write = [&](const auto& body) {
    try {
      body();
    } catch (const std::bad_alloc&) {
      result.writeError = "out of memory";
    } catch (const std::exception& e) {
      result.writeError = e.what();
    }
    if (!result.writeError.empty()) {
      throw Error("cannot write " + stem + kProductExtension + ": " + result.writeError);
    }
  };
  write([&] { WriteProductTga(first, drawn.picture, drawn.alpha, stem, date); });
  if (check) CheckProductBytes(memory.bytes, *drawn.grid, stem + kProductExtension);
  if (&first == sink) return;
  if (sink == nullptr) {
    result.tga = std::move(memory.bytes);
    return;
  }
  write([&] { sink->Write(memory.bytes.data(), memory.bytes.size()); });
}

// What the verdict says of the map before the readers: the shape a file that
// ends early leaves invented, and a product of no sculpt-map size.
MapFacts MapFactsOf(const Raster& product, const Result& result) {
  return {result.inventedShape, product.Width(), product.Height()};
}

// What the readers make of the product against the map; a comparison that
// cannot be made is said, and the product stays.
void CheckReaders(const Raster& product, const GrayRaster& alpha, const Raster& source,
                  const Conversion& conversion, Result& result) {
  const Options& options = conversion.options;
  ReaderCheck check =
      zorel::CheckReaders(product, alpha, source,
                          conversion.checks.lossyUploadWithinBox ? UploadDepth::kLossyFigures
                                                                 : UploadDepth::kVerdictOnly);
  result.lod = std::move(check.lod);
  result.physics = std::move(check.physics);
  result.lodError = std::move(check.error);
  result.readers = std::move(check.findings);
  // The remedy is offered only where it would change the product.
  result.verdict = VerdictOf(result.readers, result.lodError,
                             RemedyHelps(options) ? TheRemedy().action : std::string(),
                             MapFactsOf(product, result));
}

// The input's picture; whether it is one of our products and what a file
// that ends early leaves invented, into `result`. Throws why there is none.
Raster DecodeInput(const Input& input, Result& result) {
  // Before decoding: the bytes' owner may let go of them as the reader passes.
  result.isOwnProduct = !input.ends && IsProtectedProduct(input.bytes);
  const FileEnds ends = input.ends ? *input.ends : EndsOf(input.bytes);
  if (!input.ends && input.bytes.empty() && FormatForPath(input.name) != ImageFormat::kNone) {
    throw Error("the file is empty");
  }
  Raster picture;
  const LoadStatus status = DecodePicture(input.name, input.bytes, picture, ends, input.progress);
  RequirePicture(status, picture);
  result.damage = status.invented;
  result.inventedShape = status.inventedShape;
  return picture;
}

// No product, and why; a write that failed keeps its own words.
Result NotConverted(std::string reason, FailureCause cause, std::string writeError = {}) {
  Result result;
  result.reason = std::move(reason);
  result.cause = cause;
  result.writeError = std::move(writeError);
  return result;
}

}  // namespace

Result Convert(const Input& input, const Conversion& conversion, ByteSink* sink,
               const TgaDate& date) {
  Result result;
  const std::string stem = input.productStem.empty() ? ProductStem(input.name) : input.productStem;
  // Whatever else fails is fixed by the file's bytes and the choices alone.
  FailureCause cause = FailureCause::kSettings;
  try {
    RequireStamp(conversion);
    if (conversion.skipOwnProducts && !input.ends && IsProtectedProduct(input.bytes)) {
      result.isOwnProduct = true;
      result.reason = kAlreadyProduct;
      return result;
    }
    cause = FailureCause::kFile;
    Raster picture = DecodeInput(input, result);
    // The input is not read again: its owner may let go of it while the
    // product is drawn and written.
    if (input.progress) input.progress(input.bytes.size());
    const Checks& checks = conversion.checks;
    DrawnProduct drawn = DrawProduct(std::move(picture), conversion, checks.lod || checks.pictures);
    WriteProduct(drawn, conversion, stem, sink, date, result);
    // A product of ours as input is its own map: held against itself it
    // would always be fine, so its product is checked as it is.
    if (checks.lod && result.isOwnProduct) {
      CheckPictureAsIs(drawn.picture, result);
    } else if (checks.lod) {
      CheckReaders(drawn.picture, drawn.alpha, drawn.Map(), conversion, result);
    }
    result.productWidth = drawn.picture.Width();
    result.productHeight = drawn.picture.Height();
    if (checks.pictures) {
      // An original-size product shares its colours with the map: one copy.
      result.mapPicture = drawn.grid ? std::move(drawn.map) : drawn.picture;
      result.productPicture = std::move(drawn.picture);
      // Its transparency too, so that nobody reads the product's bytes back for it.
      result.productPicture->AttachAlpha(std::move(drawn.alpha));
    }
    result.product = FileNameOf(stem) + kProductExtension;
    if (result.isOwnProduct) result.notices.emplace_back(kOwnProductNotice);
  } catch (const std::bad_alloc&) {
    return NotConverted("out of memory", FailureCause::kRun, std::move(result.writeError));
  } catch (const SizeNotRebuilt& e) {
    return NotConverted(e.what(), FailureCause::kSettings);
  } catch (const std::exception& e) {
    if (!result.writeError.empty()) cause = FailureCause::kRun;
    return NotConverted(e.what(), cause, std::move(result.writeError));
  }
  return result;
}

const char* FailureCauseId(FailureCause cause) {
  switch (cause) {
    case FailureCause::kFile:
      return "file";
    case FailureCause::kSettings:
      return "settings";
    case FailureCause::kRun:
      break;
  }
  return "run";
}

std::vector<int> Result::StampLods() const {
  std::vector<int> lods;
  if (!lod) return lods;
  for (std::size_t n = 0; n < lod->lods.size(); ++n) {
    if (lod->lods[n].stampReads > 0) lods.push_back(static_cast<int>(n) + 1);
  }
  return lods;
}

bool Result::LosslessUploadPossible() const {
  return zorel::LosslessUploadPossible(productWidth, productHeight);
}

ProtectionMask MakeStamp(const Options& options, const std::string& stampName,
                         std::span<const std::uint8_t> stampBytes) {
  const int side = MaskSide(TgaSizeOf(options.size));
  const bool colour = options.method == Protection::kMeshTransparent;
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

Conversion MakeConversion(const Options& options, const std::string& stampName,
                          std::span<const std::uint8_t> stampBytes) {
  Conversion conversion;
  conversion.options = options.InRange();
  conversion.stamp =
      std::make_shared<const ProtectionMask>(MakeStamp(conversion.options, stampName, stampBytes));
  return conversion;
}

void CheckPictureAsIs(const Raster& picture, Result& result) {
  ReaderCheck check = CheckReadersAsIs(picture);
  result.lod.reset();
  result.physics.reset();
  result.lodError = std::move(check.error);
  result.readers = std::move(check.findings);
  // Keeping the shape needs the map, which is not at hand.
  result.verdict = VerdictOf(result.readers, result.lodError, "", MapFactsOf(picture, result));
  result.productWidth = picture.Width();
  result.productHeight = picture.Height();
}

Result CheckAsIs(const Input& input, const Checks& checks) {
  Result result;
  try {
    Raster picture = DecodeInput(input, result);
    CheckPictureAsIs(picture, result);
    if (checks.pictures) {
      result.mapPicture = picture;
      result.productPicture = std::move(picture);
    }
  } catch (const std::bad_alloc&) {
    return NotConverted("out of memory", FailureCause::kRun);
  } catch (const std::exception& e) {
    return NotConverted(e.what(), FailureCause::kFile);
  }
  return result;
}

}  // namespace zorel
