#include "engine/formats/tga_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

namespace zorel {

TgaDate TgaDate::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TgaDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
}

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kExtensionSize = 495;
constexpr std::size_t kNameLimit = 40;       // a 41-byte field always keeps one zero byte
constexpr std::size_t kMaxDescriptor = 254;  // the ID length byte also counts the zero byte
constexpr char kSignature[] = "TRUEVISION-XFILE.";

void Put16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// A date field or an origin: 16 bits, whatever the int holds.
unsigned Low16(int v) {
  return static_cast<unsigned>(v) & 0xFFFF;
}

// Ratios are stored over 10000 with the fraction dropped.
unsigned Over10000(double v) {
  const double scaled = v * 10000.0;
  if (!(scaled > 0)) return 0;  // also NaN
  return static_cast<unsigned>(std::min(std::trunc(scaled), 65535.0));
}

void CheckSize(int width, int height) {
  if (width < 1 || width > 65535 || height < 1 || height > 65535) {
    throw std::invalid_argument("TGA width and height must be 1 to 65535");
  }
  // The footer holds the extension area's offset in 32 bits; four bytes a
  // pixel bounds every form we write, run-length included.
  const std::uint64_t bound = kHeaderSize + kMaxDescriptor + 1 +
                              4 * std::uint64_t(width) * std::uint64_t(height) + kExtensionSize;
  if (bound > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("picture too large for a TGA file");
  }
}

// Knows how far into the file it is, for the footer's offset.
class CountingSink final : public ByteSink {
 public:
  explicit CountingSink(ByteSink& inner) : inner_(inner) {}
  void Write(const void* data, std::size_t size) override {
    inner_.Write(data, size);
    count_ += size;
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(count_); }

 private:
  ByteSink& inner_;
  std::uint64_t count_ = 0;
};

void WriteHeaderAndId(ByteSink& out, const TgaParams& params, int width, int height,
                      std::uint8_t imageType, std::uint8_t depth, std::uint8_t descriptor) {
  const std::string id = params.descriptor.substr(0, kMaxDescriptor);
  std::array<std::uint8_t, kHeaderSize> head{};
  head[0] = static_cast<std::uint8_t>(id.size() + 1);
  head[2] = imageType;
  Put16(&head[8], Low16(params.xPos));
  Put16(&head[10], Low16(params.yPos));
  Put16(&head[12], static_cast<unsigned>(width));
  Put16(&head[14], static_cast<unsigned>(height));
  head[16] = depth;
  head[17] = descriptor;
  out.Write(head.data(), head.size());
  out.Write(id.c_str(), id.size() + 1);  // with its zero byte
}

void PutName(std::uint8_t* field, const std::string& text) {
  std::memcpy(field, text.data(), std::min(text.size(), kNameLimit));
}

void WriteExtensionAndFooter(CountingSink& out, const TgaParams& params) {
  const std::uint32_t extensionOffset = out.Count();
  std::array<std::uint8_t, kExtensionSize> ext{};
  Put16(&ext[0], kExtensionSize);
  PutName(&ext[2], params.author);
  const TgaDate& d = params.date;
  Put16(&ext[367], Low16(d.month));
  Put16(&ext[369], Low16(d.day));
  Put16(&ext[371], Low16(d.year));
  Put16(&ext[373], Low16(d.hour));
  Put16(&ext[375], Low16(d.minute));
  Put16(&ext[377], Low16(d.second));
  PutName(&ext[379], params.imageName);
  ext[470] = 0;  // key colour: 0, red, green, blue
  ext[471] = RedOf(params.background);
  ext[472] = GreenOf(params.background);
  ext[473] = BlueOf(params.background);
  Put16(&ext[474], Over10000(params.aspectRatio));
  Put16(&ext[476], 10000);
  Put16(&ext[478], Over10000(params.gamma));
  Put16(&ext[480], 10000);
  out.Write(ext.data(), ext.size());

  std::array<std::uint8_t, 26> footer{};
  Put32(&footer[0], extensionOffset);
  std::memcpy(&footer[8], kSignature, sizeof kSignature);  // with its zero byte
  out.Write(footer.data(), footer.size());
}

}  // namespace

void WriteTga32(ByteSink& sink, int width, int height, const TgaRowSource& rows,
                TgaParams& params) {
  CheckSize(width, height);
  // The alpha channel rules out run-length encoding.
  params.compressed = false;
  CountingSink out(sink);
  // 0x28: eight alpha bits, first row at the top.
  WriteHeaderAndId(out, params, width, height, 2, 32, 0x28);
  std::vector<std::uint8_t> row(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    rows(y, row.data());
    out.Write(row.data(), row.size());
  }
  WriteExtensionAndFooter(out, params);
}

}  // namespace zorel
