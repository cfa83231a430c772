/*
 * Turns a file's bytes into a 32-bit raster, choosing the reader by name and never by content. The
 * reader fills a private raster, which replaces the caller's once no error was raised. The status
 * then passes through one last step that may reword a refusal using the file's first and last
 * bytes, so the content affects the message but not the choice of reader.
 */
#include "engine/formats/image_loader.h"

#include <new>

#include "engine/formats/image_format.h"
#include "engine/formats/picture_kind.h"
#include "engine/formats/readers.h"

namespace zorel {

namespace {
LoadStatus Decode(ImageFormat format, std::span<const std::uint8_t> bytes, Raster& out,
                  const ReadProgress& progress) {
  switch (format) {
    case ImageFormat::kTga:
      return ReadTga(bytes, out, progress);
    case ImageFormat::kBmp:
      return ReadBmp(bytes, out, progress);
    case ImageFormat::kPng:
      return ReadPng(bytes, out);
    case ImageFormat::kJpeg:
      return ReadJpeg(bytes, out);
    case ImageFormat::kNone:
      break;
  }
  return LoadStatus::Rejected(LoadProblem::kNotSupported, "not a supported picture type");
}

// This path bypasses DecodeAs, so the caller's raster has to be emptied here or it would keep its
// previous picture.
LoadStatus Unsupported(Raster& raster) {
  raster.Reset(0, 0, 32);
  return LoadStatus::Rejected(LoadProblem::kNotSupported,
                              "not a supported picture type (TGA, BMP, PNG or JPEG by extension)");
}

LoadStatus DecodeAs(ImageFormat format, std::span<const std::uint8_t> bytes, Raster& raster,
                    const ReadProgress& progress = {}) {
  try {
    Raster picture;
    LoadStatus status = Decode(format, bytes, picture, progress);
    // A raised error leaves before the move below, so the caller's raster stays as it was; so does
    // a bad_alloc thrown inside this block. A refusal that is not raised goes on and replaces the
    // old picture with whatever the reader left.
    if (status.raised) return status;
    picture.SetBits(32);
    picture.DropAlpha();
    raster = std::move(picture);
    return status;
  } catch (const std::bad_alloc&) {
    return LoadStatus::Error(LoadProblem::kTooLarge, "out of memory");
  }
}

// A file the reader refused that is plainly no picture of its kind is said
// so, with what it looks like instead, in place of the reader's own words.
LoadStatus InPlainWords(LoadStatus status, const FileEnds& ends, ImageFormat format) {
  // Other problems, such as kTooLarge, keep the reader's words, since what the content looks like
  // would not explain them.
  if (status.problem != LoadProblem::kNotSupported && status.problem != LoadProblem::kMalformed &&
      status.problem != LoadProblem::kDecoderError) {
    return status;
  }
  // Without a known extension there is no kind to contradict, so the guess is appended to the
  // message. With one, the new words replace the detail entirely, and empty words leave it alone.
  if (format == ImageFormat::kNone) {
    if (const std::string like = StartsLike(ends); !like.empty()) {
      status.detail += ": it starts like " + like;
    }
  } else if (std::string words = NotThatKind(ends, format); !words.empty()) {
    status.detail = std::move(words);
  }
  return status;
}

}  // namespace

LoadStatus DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes,
                         Raster& raster, const FileEnds& ends, const ReadProgress& progress) {
  const ImageFormat format = FormatForPath(name);
  if (format == ImageFormat::kNone) return InPlainWords(Unsupported(raster), ends, format);
  return InPlainWords(DecodeAs(format, bytes, raster, progress), ends, format);
}

LoadStatus DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes,
                         Raster& raster) {
  return DecodePicture(name, bytes, raster, EndsOf(bytes), {});
}

}  // namespace zorel
