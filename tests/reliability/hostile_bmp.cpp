// BMP files of every bug class known in BMP readers: negative and minimum
// heights, impossible widths, bit-field masks of 0, of all ones and
// overlapping, RLE moves and absolute runs beyond the row and the picture,
// colours-used of 0xFFFFFFFF, pixel-data offsets inside the header and past
// the end, header sizes out of range, and every truncated prefix.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "reliability/hostile_files.h"

namespace zorel::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A BMP with a 40-byte (or larger) info header, every field settable; the
// file size and pixel offset are filled in unless a test sets them.
struct Bmp {
  // Width and height are 64-bit so that a test can name values at and beyond the 32-bit edges;
  // Build() writes their low 32 bits, so -1 becomes 0xFFFFFFFF.
  std::int64_t width = 2;
  std::int64_t height = 2;
  int planes = 1;
  int bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t headerSize = 40;
  // Wider than the 32-bit field, so that 0xFFFFFFFF can be written while a negative value keeps
  // its meaning of "fill in".
  std::int64_t fileSize = -1;     // -1: the real size
  std::int64_t pixelOffset = -1;  // -1: right after header, masks and table
  Bytes headerTail;               // bytes 40.. of a longer header
  Bytes masks;                    // after the header (bit fields)
  Bytes table;
  Bytes pixels;

  // Lays the file out as a 14-byte file header, the info header, masks, table and pixels. Only
  // fields that tests leave at -1 are computed; the others are written as they stand, even where
  // they contradict the bytes that follow.
  Bytes Build() const {
    Bytes f;
    const auto u8 = [&](std::uint32_t v) { f.push_back(static_cast<std::uint8_t>(v)); };
    const auto u16 = [&](std::uint32_t v) {
      u8(v & 0xFF);
      u8((v >> 8) & 0xFF);
    };
    const auto u32 = [&](std::uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    // Counted from the bytes really written, not from headerSize, so a false headerSize changes
    // only what the file claims. Rgb24() gives start 14 + 40 = 54 and total 54 + 24 = 78.
    const std::size_t headerBytes = 40 + headerTail.size();
    const std::size_t start = 14 + headerBytes + masks.size() + table.size();
    const std::size_t total = start + pixels.size();
    u8('B');
    u8('M');
    u32(static_cast<std::uint32_t>(fileSize < 0 ? static_cast<std::int64_t>(total) : fileSize));
    u32(0);
    u32(static_cast<std::uint32_t>(pixelOffset < 0 ? static_cast<std::int64_t>(start)
                                                   : pixelOffset));
    u32(headerSize);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height));
    u16(static_cast<std::uint32_t>(planes));
    u16(static_cast<std::uint32_t>(bitCount));
    u32(compression);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(coloursUsed);
    u32(0);
    f.insert(f.end(), headerTail.begin(), headerTail.end());
    f.insert(f.end(), masks.begin(), masks.end());
    f.insert(f.end(), table.begin(), table.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
  }
};

// Least significant byte first, as BMP stores its numbers: 0x00FF0000 becomes 00 00 FF 00.
Bytes Le32(std::initializer_list<std::uint32_t> values) {
  Bytes b;
  for (std::uint32_t v : values) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  return b;
}

// Four bytes an entry. The first wraps at 256 (entry 7 is 259, stored as 3, giving 3, 252, 7, 0),
// but the third is the index itself, so up to 256 entries all differ.
Bytes Table(int entries) {
  Bytes t;
  for (int i = 0; i < entries; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 37);
    t.insert(t.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i), 0});
  }
  return t;
}

Bmp Rgb24() {
  Bmp b;
  b.width = 3;
  b.height = 2;
  b.pixels = Bytes(24, 0x40);  // two rows of 9 bytes padded to 12
  return b;
}

// Rows of 4 one-byte pixels need no padding, and every index has its entry in the table. The cases
// below break one of these at a time.
Bmp Pal8() {
  Bmp b;
  b.width = 4;
  b.height = 2;
  b.bitCount = 8;
  b.coloursUsed = 4;
  b.table = Table(4);
  b.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  return b;
}

Bmp Rle8(Bytes stream) {
  Bmp b;
  b.width = 4;
  b.height = 3;
  b.bitCount = 8;
  b.compression = 1;
  b.coloursUsed = 16;
  b.table = Table(16);
  // The size has to be taken before the stream is moved from on the next line.
  b.imageSize = static_cast<std::uint32_t>(stream.size());
  b.pixels = std::move(stream);
  return b;
}

// Takes the same stream as Rle8(), but a byte now holds two indexes. The 16 table entries cover
// every 4-bit index, and the odd width ends a row in the middle of a byte.
Bmp Rle4(Bytes stream) {
  Bmp b = Rle8(std::move(stream));
  b.width = 5;
  b.bitCount = 4;
  b.compression = 2;
  return b;
}

// Two rows of two 16-bit pixels, 4 bytes each, so no padding. The masks follow the 40-byte header
// and push the pixels to offset 14 + 40 + 12 = 66.
Bmp BitFields16(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  Bmp m;
  m.bitCount = 16;
  m.compression = 3;
  m.masks = Le32({r, g, b});
  m.pixels = {0x12, 0xF8, 0xFF, 0x07, 0x34, 0x12, 0xFF, 0xFF};
  return m;
}

Bmp BitFields32(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  Bmp m;
  m.bitCount = 32;
  m.compression = 3;
  m.masks = Le32({r, g, b});
  m.pixels = Le32({0x11223344, 0xFFFFFFFF, 0x80000001, 0});
  return m;
}

// A V4 header (108 bytes) carrying its masks inside.
Bmp V4BitFields() {
  Bmp m = BitFields32(0x00FF0000, 0x0000FF00, 0x000000FF);
  m.headerSize = 108;
  m.headerTail = Le32({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
  // Zeros fill the tail to 68 bytes, which with the first 40 makes the 108 that headerSize
  // declares.
  m.headerTail.resize(68, 0);
  // The masks are in the header now; left here as well, they would be written a second time
  // between header and pixels.
  m.masks.clear();
  return m;
}

// An OS/2 core header: 12 bytes, 16-bit sizes, 3-byte table entries.
Bytes Os2Pal4() {
  // Built by hand because Bmp writes at least 40 header bytes. These are the 14 bytes of file
  // header, sizes still 0, and the 12 of the core header: 2 x 2 pixels, 1 plane, 4 bits.
  Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 4, 0};
  for (int i = 0; i < 16; ++i) {
    f.insert(f.end(), {static_cast<std::uint8_t>(i * 16), 0, static_cast<std::uint8_t>(255 - i)});
  }
  // The pixel offset must be taken here, after the table and before the pixels: 26 + 16 * 3 = 74.
  // The file size is taken once the two 4-byte rows are in: 82.
  f[10] = static_cast<std::uint8_t>(f.size() & 0xFF);
  f[11] = static_cast<std::uint8_t>(f.size() >> 8);
  f.insert(f.end(), {0x12, 0, 0, 0, 0x34, 0, 0, 0});
  f[2] = static_cast<std::uint8_t>(f.size() & 0xFF);
  f[3] = static_cast<std::uint8_t>(f.size() >> 8);
  return f;
}

}  // namespace

std::vector<HostileFile> HostileBmpFiles() {
  std::vector<HostileFile> files;
  const auto add = [&](std::string name, const Bmp& bmp, Expect expect = Expect::kAnyClean) {
    // Marks by name the files whose full picture is big, such as rle8-65535x1024, so that a test
    // can leave them out. It must run before the name is moved from. A new case of that size needs
    // this text in its name to be marked.
    const bool large = name.find("65535x1024") != std::string::npos;
    files.push_back({std::move(name) + ".bmp", bmp.Build(), expect, large});
  };
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

  // Heights and widths at and beyond every edge.
  for (std::int64_t h :
       {std::int64_t{-1}, std::int64_t{-2}, kMin, kMin + 1, kMax, std::int64_t{0}}) {
    Bmp b = Rgb24();
    b.height = h;
    // Negative heights mean rows stored top-down, so -1 and -2 are small real pictures. The
    // smallest 32-bit value has no positive counterpart in 32 bits, while the one above it negates
    // to the largest.
    const Expect e = h == 0                 ? Expect::kRejected
                     : (h == -1 || h == -2) ? Expect::kPicture
                                            : Expect::kError;
    add("height-" + std::to_string(h), b, e);
  }
  for (std::int64_t w : {std::int64_t{-1}, kMin, kMax, std::int64_t{65536}, std::int64_t{0}}) {
    Bmp b = Rgb24();
    b.width = w;
    const Expect e = w == 65536 || w == kMax ? Expect::kError : Expect::kRejected;
    add("width-" + std::to_string(w), b, e);
  }
  {
    // One Bmp is changed step by step, so each case inherits the fields set before it. The pixel
    // data stays at 24 bytes throughout, however large the declared picture.
    Bmp b = Rgb24();
    b.width = 65535;
    b.height = 65535;
    add("65535x65535", b, Expect::kError);
    b.height = -65535;
    add("65535x-65535", b, Expect::kError);
    b.bitCount = 32;
    b.height = 65535;
    add("65535x65535x32", b, Expect::kError);
    // The smallest side whose square no longer fits a signed 32-bit integer: 46341 * 46341 =
    // 2147488281, while 46340 squared still fits.
    b.width = 46341;
    b.height = 46341;
    add("46341x46341x32", b, Expect::kError);
    b.width = 65535;
    b.height = 1024;
    b.bitCount = 24;
    // A row of 65535 * 3 bytes is padded to 196608, so the whole picture would need 192 MiB of
    // data against the 24 bytes present.
    add("65535x1024", b, Expect::kPicture);
    b.bitCount = 1;
    b.table = Table(2);
    add("65535x1024x1", b, Expect::kPicture);
  }

  // Bit-field masks of 0, of all ones, overlapping, scattered, at the top bit.
  const std::uint32_t kMaskSets[][3] = {
      {0, 0, 0},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {0xFFFF, 0xFF00, 0x0FF0},
      {0x5555, 0xAAAA, 0x8001},
      {0x80000000, 0x40000000, 0x1},
      {0xF800, 0x07E0, 0x001F},
  };
  for (const auto& m : kMaskSets) {
    const std::string name =
        std::to_string(m[0]) + "-" + std::to_string(m[1]) + "-" + std::to_string(m[2]);
    // Each set is tried at both depths. At 16 bits, masks such as 0x80000000 select bits that the
    // pixel does not have. The names carry the masks in decimal, as in masks16-63488-2016-31.
    add("masks16-" + name, BitFields16(m[0], m[1], m[2]), Expect::kPicture);
    add("masks32-" + name, BitFields32(m[0], m[1], m[2]), Expect::kPicture);
  }
  {
    Bmp b = BitFields16(0xF800, 0x07E0, 0x001F);
    b.bitCount = 8;
    add("masks-at-8-bits", b, Expect::kRejected);
    b = BitFields32(1, 2, 3);
    // The file ends 5 bytes into the 12 bytes of masks: one whole mask and the first byte of the
    // next.
    b.masks.resize(5);
    b.pixels.clear();
    add("masks-cut-by-end", b);
  }
  add("masks-in-v4-header", V4BitFields(), Expect::kPicture);

  // RLE moves and runs beyond the row, the picture and the data.
  const std::pair<const char*, Bytes> kRle8Streams[] = {
      {"move-past-row", {0, 2, 200, 0, 2, 5, 0, 1}},
      {"move-past-picture", {0, 2, 0, 200, 2, 5, 0, 1}},
      {"move-to-row-end", {0, 2, 4, 0, 2, 5, 0, 0, 1, 6, 0, 1}},
      {"move-255-255-repeated", {0, 2, 255, 255, 0, 2, 255, 255, 1, 1}},
      {"absolute-past-row", {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}},
      {"absolute-past-picture", {0, 255, 1, 2, 3}},
      {"absolute-odd-unpadded", {0, 3, 1, 2, 3}},
      {"run-past-row", {200, 7, 0, 1}},
      {"run-past-picture", {255, 7, 255, 8, 255, 9, 255, 10}},
      {"count-at-end", {2, 7, 5}},
      {"escape-at-end", {2, 7, 0}},
      {"move-at-end", {0, 2, 1}},
      {"rows-past-picture", Bytes(400, 0)},
      {"no-end", {4, 1, 0, 0, 4, 2}},
      {"empty", {}},
  };
  // Each stream runs on a 4 x 3 picture as RLE8 and a 5 x 3 one as RLE4, where the same bytes can
  // mean something else. A move of 4 reaches the row's end in the first but the last pixel in the
  // second; an absolute run of 10 takes 10 bytes in the first and 5 plus a pad byte in the second.
  for (const auto& [name, stream] : kRle8Streams) {
    add(std::string("rle8-") + name, Rle8(stream), Expect::kPicture);
    add(std::string("rle4-") + name, Rle4(stream), Expect::kPicture);
  }
  {
    Bmp b = Rle8({4, 1, 0, 1});
    // RLE data is defined for bottom-up pictures only, so a negative height must be refused here
    // although it is fine for plain pixels.
    b.height = -3;
    add("rle8-top-down", b, Expect::kRejected);
    b = Rle8({4, 1, 0, 1});
    b.bitCount = 4;
    add("rle8-at-4-bits", b, Expect::kRejected);
    b = Rle4({4, 1, 0, 1});
    b.bitCount = 8;
    add("rle4-at-8-bits", b, Expect::kRejected);
    b = Rle8({255, 1, 255, 1, 255, 1, 0, 1});
    // Written as a real 0, since only negative values are filled in. The next two cases keep the
    // huge image size and change the file size alone; 10 lies inside the 14-byte file header.
    b.fileSize = 0;
    b.imageSize = 0xFFFFFFFF;
    add("rle8-image-size-huge", b, Expect::kPicture);
    b.fileSize = 0xFFFFFFFF;
    add("rle8-file-size-huge", b, Expect::kPicture);
    b.fileSize = 10;
    add("rle8-file-size-inside-header", b, Expect::kPicture);
    b = Rle8({4, 1, 0, 1});
    b.width = 65535;
    b.height = 1024;
    add("rle8-65535x1024", b, Expect::kPicture);
  }

  // Colours used and the colour table.
  for (std::uint32_t used : {0xFFFFFFFFu, 0x80000000u, 257u, 256u, 1u}) {
    Bmp b = Pal8();
    // The table keeps its 4 entries whatever is declared. 257 is one more than 8 bits can index,
    // and 0x80000000 entries of 4 bytes come to 0 in 32-bit arithmetic. With 1, the pixels use
    // indexes beyond the declared count.
    b.coloursUsed = used;
    add("colours-used-" + std::to_string(used), b, Expect::kPicture);
  }
  {
    Bmp b = Pal8();
    b.table.clear();
    // Zero stands for the full 256 colours at 8 bits, a table of 1024 bytes that this 62-byte file
    // does not hold.
    b.coloursUsed = 0;
    add("table-missing", b, Expect::kPicture);
    b = Pal8();
    b.coloursUsed = 1;
    b.table = Table(1);
    add("index-beyond-table", b, Expect::kPicture);
  }

  // Pixel-data offsets inside the header, at the end and past it.
  for (std::int64_t offset :
       {std::int64_t{1}, std::int64_t{13}, std::int64_t{14}, std::int64_t{30}, std::int64_t{53},
        std::int64_t{78}, std::int64_t{79}, std::int64_t{0xFFFFFFFF}, std::int64_t{0x80000000},
        std::int64_t{0}}) {
    Bmp b = Rgb24();
    // The file has 78 bytes and its pixels begin at 54. So 14 is the start of the info header, 53
    // its last byte, 78 the end of the file and 79 one past it.
    b.pixelOffset = offset;
    add("offset-" + std::to_string(offset), b, Expect::kPicture);
  }

  // Info header sizes out of range.
  for (std::uint32_t size : {0u, 11u, 13u, 15u, 16u, 18u, 39u, 52u, 56u, 64u, 108u, 124u, 1000u,
                             0x7FFFFFFFu, 0xFFFFFFFFu}) {
    Bmp b = Rgb24();
    b.headerSize = size;
    // The header written is still 40 bytes long; only its declared size changes. Sizes below 12,
    // from 13 to 15 and from 1000 up must be refused, while those from 16 to 124 take the looser
    // expectation.
    const Expect e = size < 12 || (size > 12 && size < 16) || size >= 1000 ? Expect::kRejected
                                                                           : Expect::kAnyClean;
    add("header-size-" + std::to_string(size), b, e);
  }

  // Bit counts, compressions and planes no file should have.
  for (int bits : {0, 3, 5, 7, 64, 65535}) {
    Bmp b = Rgb24();
    b.bitCount = bits;
    add("bit-count-" + std::to_string(bits), b, Expect::kRejected);
  }
  for (std::uint32_t c : {4u, 5u, 6u, 7u, 0xFFFFFFFFu}) {
    Bmp b = Rgb24();
    b.compression = c;
    add("compression-" + std::to_string(c), b, Expect::kRejected);
  }
  for (int planes : {0, 65535}) {
    Bmp b = Rgb24();
    b.planes = planes;
    add("planes-" + std::to_string(planes), b);
  }
  files.push_back({"not-bm.bmp", {'B', 'A', 0, 0, 0, 0}, Expect::kRejected});
  files.push_back({"empty.bmp", {}, Expect::kRejected});

  AddPrefixes(files, "rgb24", "bmp", Rgb24().Build());
  AddPrefixes(files, "pal8", "bmp", Pal8().Build());
  AddPrefixes(files, "rle8", "bmp",
              Rle8({3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 2, 1, 1, 2, 9, 0, 1}).Build());
  // The run of 5 alternates indexes 1 and 2. The absolute run's indexes 4, 5 and 6 fill two bytes,
  // an even count, so no pad byte follows.
  AddPrefixes(files, "rle4", "bmp", Rle4({5, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 1}).Build());
  AddPrefixes(files, "bitfields16", "bmp", BitFields16(0xF800, 0x07E0, 0x001F).Build());
  AddPrefixes(files, "v4", "bmp", V4BitFields().Build());
  AddPrefixes(files, "os2", "bmp", Os2Pal4());
  return files;
}

}  // namespace zorel::testing
