#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/formats/limits.h"
#include "engine/formats/readers.h"

namespace zorel {

namespace {

// Everything libpng's callbacks touch. Plain data only: libpng leaves its
// frames by longjmp, which must not skip a destructor.
struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
  char message[200];
};

struct PngHeader {
  png_uint_32 width;
  png_uint_32 height;
};

void PngError(png_structp png, png_const_charp message) {
  auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
  std::snprintf(input->message, sizeof input->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (a dropped ancillary chunk, a stray palette index) change nothing.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep dest, std::size_t length) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (length > input->size - input->pos) png_error(png, "data ends early");
  std::memcpy(dest, input->data + input->pos, length);
  input->pos += length;
}

// Owns libpng's state; destroyed by the caller, outside every setjmp frame.
class PngReadState {
 public:
  explicit PngReadState(PngInput* input) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, input, PngError, PngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReadState() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngReadState(const PngReadState&) = delete;
  PngReadState& operator=(const PngReadState&) = delete;

  bool Created() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The two setjmp frames below hold no object with a destructor.

bool ReadPngHeader(png_structp png, png_infop info, PngInput* input, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, PngRead);
  png_set_user_limits(png, static_cast<png_uint_32>(kMaxSide), static_cast<png_uint_32>(kMaxSide));
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  return true;
}

// Every layout becomes 8-bit R, G, B, which is the raster's own row layout:
// palettes to their colours, grey below 8 bits scaled up, 16-bit samples cut to
// their high byte, grey copied to all three channels, alpha and tRNS dropped.
// No gamma, background or colour profile is applied.
bool ReadPngPixels(png_structp png, png_infop info, png_bytepp rows, std::size_t rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
  png_read_image(png, rows);
  // The file must run to its IEND chunk.
  png_read_end(png, nullptr);
  return true;
}

// Where libpng refused the header, says whether it declared a picture over our
// limits, so that the reason given is the size and not libpng's wording.
std::optional<LoadStatus> DeclaresTooLarge(std::span<const std::uint8_t> data) {
  constexpr std::size_t kWidthAt = 16;  // signature 8, length 4, "IHDR" 4
  if (data.size() < kWidthAt + 8 || png_sig_cmp(data.data(), 0, 8) != 0 ||
      std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    return (std::int64_t{data[at]} << 24) | (std::int64_t{data[at + 1]} << 16) |
           (std::int64_t{data[at + 2]} << 8) | std::int64_t{data[at + 3]};
  };
  const std::int64_t width = be32(kWidthAt);
  const std::int64_t height = be32(kWidthAt + 4);
  if (width <= 0 || height <= 0 || !PictureTooLarge(width, height)) return std::nullopt;
  return TooLargeStatus(width, height);
}

// libpng allocates and clears a text or palette-suggestion chunk at its
// declared length before it reads a byte of it, so 80 bytes declaring a 2 GB
// sPLT chunk cost gigabytes and seconds. A chunk before IEND that runs past
// the end of the file can only end in "data ends early": say so first.
bool ChunkRunsPastEnd(std::span<const std::uint8_t> data) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return false;
  std::size_t at = 8;
  while (data.size() - at >= 8) {
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = (length << 8) | data[at + i];
    if (std::memcmp(data.data() + at + 4, "IEND", 4) == 0) return false;
    if (length + 12 > data.size() - at) return true;  // data and CRC
    at += static_cast<std::size_t>(length) + 12;
  }
  return false;
}

LoadStatus PngFailure(const PngInput& input) {
  return LoadStatus::Error(LoadProblem::kDecoderError, std::string("PNG: ") + input.message);
}

}  // namespace

LoadStatus ReadPng(std::span<const std::uint8_t> data, Raster& out) {
  PngInput input{data.data(), data.size(), 0, "out of memory"};
  PngReadState state(&input);
  if (!state.Created()) return LoadStatus::Error(LoadProblem::kDecoderError, "out of memory");

  if (ChunkRunsPastEnd(data)) {
    if (auto tooLarge = DeclaresTooLarge(data)) return *tooLarge;
    return LoadStatus::Error(LoadProblem::kDecoderError, "PNG: data ends early");
  }

  PngHeader header{};
  if (!ReadPngHeader(state.Png(), state.Info(), &input, &header)) {
    if (auto tooLarge = DeclaresTooLarge(data)) return *tooLarge;
    return PngFailure(input);
  }
  if (PictureTooLarge(header.width, header.height)) {
    return TooLargeStatus(header.width, header.height);
  }

  const int width = static_cast<int>(header.width);
  const int height = static_cast<int>(header.height);
  Raster picture(width, height, 24);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = picture.Row(y);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * Raster::kBytesPerPixel;
  if (!ReadPngPixels(state.Png(), state.Info(), rows.data(), rowBytes)) return PngFailure(input);

  out = std::move(picture);
  return LoadStatus::Picture();
}

}  // namespace zorel
