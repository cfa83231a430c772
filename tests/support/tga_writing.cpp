#include "support/tga_writing.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zorel {

void WriteTga(ByteSink& sink, const Raster& picture, const GrayRaster& alpha, TgaParams& params) {
  if (alpha.Width() != picture.Width() || alpha.Height() != picture.Height()) {
    throw std::invalid_argument("alpha plane and picture differ in size");
  }
  const auto width = static_cast<std::size_t>(picture.Width());
  WriteTga32(
      sink, picture.Width(), picture.Height(),
      [&](int y, std::uint8_t* bgra) {
        const std::uint8_t* rgb = picture.Row(y);
        const std::uint8_t* a = alpha.Row(y);
        for (std::size_t x = 0; x < width; ++x, rgb += 3, bgra += 4) {
          bgra[0] = rgb[2];
          bgra[1] = rgb[1];
          bgra[2] = rgb[0];
          bgra[3] = a[x];
        }
      },
      params);
}

namespace {

void AppendBgr(std::vector<std::uint8_t>& out, const std::uint8_t* rgb) {
  out.insert(out.end(), {rgb[2], rgb[1], rgb[0]});
}

// One row as type-10 packets; no packet crosses a row end. A raw packet stops
// where a pixel equals the next one or at 127 pixels, but always takes in the
// row's last pixel when it gets there, so it may hold 128.
void EncodeRow(const std::uint8_t* rgb, int width, std::vector<std::uint8_t>& out) {
  const auto at = [rgb](int i) { return rgb + std::size_t(i) * Raster::kBytesPerPixel; };
  const auto same = [&](int a, int b) { return std::memcmp(at(a), at(b), 3) == 0; };
  int i = 0;
  while (i < width) {
    int run = 1;
    while (i + run < width && run < 128 && same(i, i + run)) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(128 + run - 1));
      AppendBgr(out, at(i));
      i += run;
      continue;
    }
    int count = 0;
    for (int k = i;; ++k) {
      if (k == width - 1) {
        ++count;
        break;
      }
      if (count == 127 || same(k, k + 1)) break;
      ++count;
    }
    out.push_back(static_cast<std::uint8_t>(count - 1));
    for (int k = i; k < i + count; ++k) AppendBgr(out, at(k));
    i += count;
  }
}

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFooterSize = 26;

}  // namespace

// The product writer's 32-bit file with its pixels swapped for 24-bit ones:
// header, extension area and footer stay the writer's own.
void WriteTga24(ByteSink& sink, const Raster& picture, TgaParams& params) {
  const bool compressed = params.compressed;
  VectorSink full;
  WriteTga(full, picture, GrayRaster(picture.Width(), picture.Height(), 255), params);
  params.compressed = compressed;
  const std::vector<std::uint8_t>& f = full.bytes;
  const std::size_t head = kHeaderSize + f[0];
  const std::size_t pixels = std::size_t(picture.Width()) * std::size_t(picture.Height()) * 4;
  std::vector<std::uint8_t> out(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(head));
  out[2] = compressed ? 10 : 2;
  out[16] = 24;
  out[17] = 0x20;  // no alpha bits, first row at the top
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* rgb = picture.Row(y);
    if (compressed) {
      EncodeRow(rgb, picture.Width(), out);
    } else {
      for (int x = 0; x < picture.Width(); ++x) AppendBgr(out, rgb + std::size_t(x) * 3);
    }
  }
  const auto extension = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(head + pixels), f.end());
  std::uint8_t* offset = &out[out.size() - kFooterSize];
  for (int i = 0; i < 4; ++i) offset[i] = static_cast<std::uint8_t>(extension >> (8 * i));
  sink.Write(out.data(), out.size());
}

}  // namespace zorel
