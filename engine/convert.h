#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/byte_sink.h"
#include "engine/formats/picture_kind.h"
#include "engine/formats/readers.h"
#include "engine/formats/tga_writer.h"
#include "engine/options.h"
#include "engine/product/mask.h"
#include "engine/readers/lod_compare.h"
#include "engine/readers/physics_compare.h"
#include "engine/readers/reader.h"
#include "engine/readers/verdict.h"

namespace zorel {

// The conversion at the centre of every front end: one input's bytes in, its
// product (or the reason there is none) and what the readers make of it out.
// No file is opened and no setting read; the file batch, the CLI, the
// desktop program and the browser edition all convert through Convert.

// What is checked of each product.
struct Checks {
  // A rebuilt product is read back as a sculpt map and refused unless it
  // gives back its source's vertex grid.
  bool readBack = true;
  // What every reader makes of the product against the map: the viewer at
  // each level of detail, OpenSim's physics mesher, and the upload.
  bool lod = false;
  // With `lod`: how far a lossy upload moves a product of at most 128 x 128,
  // which the box "Use lossless compression" keeps exact. It decides no
  // verdict, and coding the upload is most of a check's time, so a check
  // that wants only verdicts leaves it out.
  bool lossyUploadWithinBox = true;
  // The map and the product as pictures, for a preview of both.
  bool pictures = false;
};

// Everything a conversion depends on besides its input, fixed when a batch
// starts, so any number of threads may share one.
struct Conversion {
  Options options;
  // The stamp; a missing or empty one makes every conversion fail with a reason.
  std::shared_ptr<const ProtectionMask> stamp;
  Checks checks;
  // Threads one conversion may use for its resample; 0: one per core.
  int threads = 0;
  // An input that is itself a product of ours is not converted, with
  // kAlreadyProduct as its reason; otherwise it is, with kOwnProductNotice.
  bool skipOwnProducts = false;
};

// The conversion for `options` (brought into range) with the stamp picture
// `stampName` held in memory (see MakeStamp).
Conversion MakeConversion(const Options& options, const std::string& stampName = {},
                          std::span<const std::uint8_t> stampBytes = {});

struct Input {
  Input() = default;
  Input(std::string fileName, std::span<const std::uint8_t> fileBytes)
      : name(std::move(fileName)), bytes(fileBytes) {}

  // The input's file name or path: its extension chooses the reader.
  std::string name;
  std::span<const std::uint8_t> bytes;
  // The product's path or name without extension and before numbering, as
  // messages name it; empty for ProductStem(name).
  std::string productStem;
  // Told how far the reader has come, so that the bytes' owner may let go
  // of what lies before (see readers.h).
  ReadProgress progress;
  // The file's ends, when `bytes` does not hold the whole file.
  std::optional<FileEnds> ends;
};

// What a failure depends on, so that a front end offers to try again only
// where trying again can change something.
enum class FailureCause {
  kFile,      // the file as it is: no choice converts it
  kSettings,  // these choices: others would convert it (e.g. the original size)
  kRun,       // neither (memory, a file that could not be read): trying again may
};

// "file", "settings" or "run", as the result's JSON gives it.
const char* FailureCauseId(FailureCause cause);

struct Result {
  // The product's file name, e.g. "dome_Protected.tga" (not numbered); empty
  // when there is no product.
  std::string product;
  std::vector<std::uint8_t> tga;  // the product, unless it went to a sink
  // Why there is no product, for a person.
  std::string reason;
  // With a reason: what it depends on.
  FailureCause cause = FailureCause::kRun;
  // When writing the product failed: the writer's own words (the reason says
  // it with the product's name).
  std::string writeError;
  // The input is itself a product of ours (its TGA names our author).
  bool isOwnProduct = false;
  // Things a person should hear of a product that was made.
  std::vector<std::string> notices;
  // The file holds less of the picture than its header promises; the reader
  // made up the rest, so the product is not a clean conversion: "the picture
  // ends early (rows 40 of 64 decoded); its shape below is invented".
  std::string damage;
  // Where that leaves the shape, as the verdict says it first: "the shape
  // below row 40 is invented".
  std::string inventedShape;
  // With Checks::lod: what the viewer reads from the product at each LOD.
  std::optional<LodComparison> lod;
  // With Checks::lod: what OpenSim's physics mesher reads from the product.
  std::optional<PhysicsPointsOff> physics;
  // Why the readers could not be compared.
  std::string lodError;
  // With Checks::lod: what each reader makes of the product, in the report's
  // order (see AllReaders), and the verdict they come to.
  std::vector<ReaderFinding> readers;
  Verdict verdict;
  // The product's size; an upload over 128 x 128 is always coded lossy.
  int productWidth = 0;
  int productHeight = 0;
  // With Checks::pictures: the map as decoded, and the product's colours
  // with its alpha plane attached.
  std::optional<Raster> mapPicture;
  std::optional<Raster> productPicture;

  // With Checks::lod: the LODs (1 to 4) at which the viewer reads a stamp pixel.
  std::vector<int> StampLods() const;

  // Second Life keeps it exact when it is uploaded with "Use lossless
  // compression" ticked: it has at most 128 x 128 pixels.
  bool LosslessUploadPossible() const;

  bool Converted() const { return reason.empty(); }
};

// Converts one input. The product's bytes go to `sink` when one is given
// (written as they are made; a rebuilt product only once it passed its
// check), else into Result::tga. Never throws.
Result Convert(const Input& input, const Conversion& conversion, ByteSink* sink = nullptr,
               const TgaDate& date = TgaDate::Today());

// The stamp for a size and method from a stamp picture held in memory,
// chosen by `stampName`'s extension; an empty name and no bytes give the
// built-in picture. Throws zorel::Error "Cannot read the stamp picture
// \"<name>\": <reason>" when the stamp gives no picture.
ProtectionMask MakeStamp(const Options& options, const std::string& stampName,
                         std::span<const std::uint8_t> stampBytes);

// Said of an input that is itself one of our products.
inline constexpr char kOwnProductNotice[] =
    "is itself a product of zorel (its TGA names our author); it was protected again";

// Why an input that is itself one of our products was not converted, when
// Conversion::skipOwnProducts asks for that.
inline constexpr char kAlreadyProduct[] = "already a ZOREL product; not protected again";

// A picture checked as it is, without converting it: a product whose map is
// not at hand (ours or another tool's), or any map. Every reader's reads are
// held against the picture's own up-close surface (surface_check.h). No
// product is made: Result::product stays empty, and Result::reason says why
// the picture could not be read. With Checks::pictures the picture is both
// Result::mapPicture and Result::productPicture. Never throws.
Result CheckAsIs(const Input& input, const Checks& checks = {});

// The readers' findings and verdict of `picture` as it is, into `result`.
void CheckPictureAsIs(const Raster& picture, Result& result);

}  // namespace zorel
