#pragma once

#include <string>

namespace zorel {

// Why a load gave no picture: `raised` tells the loader's -1 from its quiet 0;
// the kind and the text are for front ends that tell a person what happened.
enum class LoadProblem {
  kNone,          // a picture was read
  kCannotOpen,    // missing, not a regular file, no permission
  kNotSupported,  // no reader for the extension, or a header the reader does not accept
  kMalformed,     // damaged or truncated data
  kTooLarge,      // over the size limits
  kDecoderError,  // libpng or libjpeg gave up
};

struct LoadStatus {
  LoadProblem problem = LoadProblem::kNone;
  // True when the load counts as an error (LoadImageFile gives -1); false for a
  // picture and for a file the loader quietly cannot read (0 and a 0 x 0 raster).
  bool raised = false;
  std::string detail;  // for a person: "run-length data ends early"
  // With a picture: what the reader made up because the file holds less of
  // it than its header promises (see PictureEndsEarly); empty when nothing.
  std::string invented;
  // The same in the few words a verdict begins with (see InventedShape).
  std::string inventedShape;

  bool Ok() const { return problem == LoadProblem::kNone; }

  static LoadStatus Picture() { return {}; }
  // 0 and a 0 x 0 raster.
  static LoadStatus Rejected(LoadProblem p, std::string why) {
    return {p, false, std::move(why), {}, {}};
  }
  // -1.
  static LoadStatus Error(LoadProblem p, std::string why) {
    return {p, true, std::move(why), {}, {}};
  }
};

// What a reader says of a picture whose file ends before its last row:
// "the picture ends early (rows 40 of 64 decoded); its shape below is
// invented". `fromTop`: the file stores its rows from the top down, so the
// invented part lies below.
std::string PictureEndsEarly(int rowsDecoded, int height, bool fromTop);

// Where that leaves the shape, counting rows from 1 at the top: "the shape
// below row 40 is invented", or for a file stored from the bottom up, "the
// shape above row 25 is invented". `blurred`: the rest came only coarsely.
std::string InventedShape(int rowsDecoded, int height, bool fromTop, bool blurred = false);

// A picture with the rows the file holds and the rest made up, said both ways.
LoadStatus PartialPicture(int rowsDecoded, int height, bool fromTop);

}  // namespace zorel
