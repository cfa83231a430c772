// TGA files of every bug class known in TGA readers: run-length packets that
// overrun the picture or the data, colour maps beyond 256 entries or of
// impossible entry sizes, huge pictures in tiny files, sizes whose byte count
// overflows 32 bits, and every truncated prefix of well-formed files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/tga_fixture.h"
#include "reliability/hostile_files.h"

namespace zorel::testing {
namespace {

// The parentheses matter: with braces the two arguments would become a two-byte list instead of
// `count` copies.
std::vector<std::uint8_t> Repeat(std::size_t count, std::uint8_t value) {
  return std::vector<std::uint8_t>(count, value);
}

// `head` is taken by value, so the caller's vector stays as it was. The tail lands after whatever
// the fixture has written, which lets a computed or very long block follow a header.
std::vector<std::uint8_t> WithTail(std::vector<std::uint8_t> head,
                                   const std::vector<std::uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Well-formed files whose every prefix is tried.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> WellFormedTga() {
  // The packets must fill each picture exactly, or the file is no longer well-formed. In rle24,
  // 0x83 repeats one value 4 times, 0x01 announces 2 literal pixels and 0x81 repeats one twice: 4
  // + 2 + 2 = 8 = 4 x 2. In gray1bit a row of 9 one-bit pixels takes two bytes, so two rows take
  // four.
  return {
      {"raw24", TgaBytes{}
                    .Size(3, 2)
                    .Type(2)
                    .Depth(24)
                    .Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
                    .Bytes()},
      {"rle24", TgaBytes{}
                    .Size(4, 2)
                    .Type(10)
                    .Depth(24)
                    .Id("x")
                    .Data({0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x81, 10, 11, 12})
                    .Bytes()},
      {"mapped", TgaBytes{}
                     .Size(2, 2)
                     .Type(1)
                     .Depth(8)
                     .Map(1, 1, 2, 24, {0, 0, 255, 0, 255, 0})
                     .Data({1, 2, 2, 1})
                     .Bytes()},
      {"mappedrle16", TgaBytes{}
                          .Size(3, 2)
                          .Type(9)
                          .Depth(8)
                          .Map(1, 0, 2, 16, {0x1F, 0x00, 0xE0, 0x03})
                          .Data({0x85, 1})
                          .Bytes()},
      {"gray1bit", TgaBytes{}.Size(9, 2).Type(3).Depth(1).Data({0xA5, 0x80, 0x5A, 0x00}).Bytes()},
      {"rle32",
       TgaBytes{}.Size(2, 2).Type(10).Depth(32).Descriptor(0x28).Data({0x83, 1, 2, 3, 4}).Bytes()},
  };
}

}  // namespace

// Each name becomes a file name in the test's folder, so it must be unique and usable as one. An
// entry without an expectation leaves the result open and is checked only for a clean outcome.
std::vector<HostileFile> HostileTgaFiles() {
  std::vector<HostileFile> files;
  const auto add = [&](std::string name, std::vector<std::uint8_t> bytes,
                       Expect expect = Expect::kAnyClean) {
    // The flag hangs on the exact name, so renaming one of these entries silently drops it. It has
    // to be worked out before `name` is moved from below.
    const bool large =
        name == "65535x1024" || name == "8192x8192-rle" || name.rfind("fuzz-", 0) == 0;
    files.push_back({std::move(name) + ".tga", std::move(bytes), expect, large});
  };

  // Run-length packets that run past the last pixel or past the data.
  add("rle-run-past-picture",
      TgaBytes{}.Size(2, 2).Type(10).Depth(24).Data({0xFF, 1, 2, 3}).Bytes(), Expect::kPicture);
  add("rle-raw-past-picture", TgaBytes{}.Size(2, 1).Type(10).Depth(8).Data({0x7F}).Bytes(),
      Expect::kPicture);
  // Here the 128 bytes that 0x7F announces are all present, so running out of data cannot stop the
  // copy; only the end of the two-pixel picture can.
  add("rle-raw-past-picture-with-data",
      WithTail(TgaBytes{}.Size(2, 1).Type(11).Depth(8).Data({0x7F}).Bytes(), Repeat(128, 7)),
      Expect::kPicture);
  // The packet announces 128 pixels but brings 6 bytes, two pixels of the sixteen.
  add("rle-raw-past-data",
      TgaBytes{}.Size(4, 4).Type(10).Depth(24).Data({0x7F, 1, 2, 3, 4, 5, 6}).Bytes(),
      Expect::kPicture);
  add("rle-run-without-value", TgaBytes{}.Size(4, 4).Type(10).Depth(32).Data({0x85}).Bytes(),
      Expect::kPicture);
  add("rle-run-half-value", TgaBytes{}.Size(4, 4).Type(10).Depth(32).Data({0x85, 1, 2}).Bytes(),
      Expect::kPicture);
  add("rle-no-data", TgaBytes{}.Size(300, 200).Type(9).Depth(8).Bytes(), Expect::kPicture);
  // At 16 bits each packet is three bytes, 0xFF and a value of 0xFFFF, so 4096 bytes make 1365
  // runs of 128 pixels and one stray byte, all for a single pixel.
  add("rle-long-overrun",
      WithTail(TgaBytes{}.Size(1, 1).Type(10).Depth(16).Bytes(), Repeat(4096, 0xFF)),
      Expect::kPicture);
  // One-bit pixels are expected to load uncompressed, as in 1x65535 below, but not in run-length
  // form.
  add("rle-1bit", TgaBytes{}.Size(8, 1).Type(11).Depth(1).Data({0x80, 0xFF}).Bytes(),
      Expect::kRejected);

  // Colour maps reaching past entry 255, or far past the file.
  add("map-origin-250-length-20",
      WithTail(TgaBytes{}.Size(2, 1).Type(1).Depth(8).Map(1, 250, 20, 24).Bytes(),
               WithTail(Repeat(60, 9), {255, 4})),
      Expect::kPicture);
  // The only entry is number 300, which an 8-bit index cannot reach, and pixel 0 lies before the
  // map's origin.
  add("map-origin-300",
      TgaBytes{}.Size(1, 1).Type(1).Depth(8).Map(1, 300, 1, 24, {1, 2, 3}).Data({0}).Bytes(),
      Expect::kPicture);
  // Origin plus length is 131070, which would wrap to 65534 in 16 bits, and the map claims 262140
  // bytes where 4 follow.
  add("map-origin-65535-length-65535",
      TgaBytes{}.Size(1, 1).Type(1).Depth(8).Map(1, 65535, 65535, 32, {1, 2, 3, 4}).Bytes());
  // This map is really there, 131070 bytes of it, so the reader must get past all of it to find
  // the packet: 0x83 repeats index 200 over the four pixels.
  add("map-length-65535-full",
      WithTail(TgaBytes{}.Size(2, 2).Type(9).Depth(8).Map(1, 0, 65535, 16).Bytes(),
               WithTail(Repeat(65535 * 2, 0x55), {0x83, 200})),
      Expect::kPicture);
  add("map-length-65535-truecolour",
      TgaBytes{}.Size(1, 1).Type(2).Depth(24).Map(1, 0, 65535, 24).Data({1, 2, 3}).Bytes());
  add("map-type-7-huge-length",
      TgaBytes{}.Size(1, 1).Type(2).Depth(24).Map(7, 0, 65535, 24).Data({1, 2, 3}).Bytes(),
      Expect::kPicture);
  // Forty bytes cover five entries at every size here but 255, which would need 32 bytes each, so
  // for the others the refusal comes from the size and not from missing data.
  for (int entryBits : {0, 1, 8, 17, 255}) {
    add("map-entry-size-" + std::to_string(entryBits),
        TgaBytes{}
            .Size(1, 1)
            .Type(1)
            .Depth(8)
            .Map(1, 0, 5, entryBits, Repeat(40, 1))
            .Data({0})
            .Bytes(),
        Expect::kRejected);
    // With no entries the bad size describes nothing, so the outcome is left open.
    add("map-entry-size-" + std::to_string(entryBits) + "-empty",
        TgaBytes{}.Size(1, 1).Type(1).Depth(8).Map(1, 0, 0, entryBits).Data({0}).Bytes());
  }
  add("pixel-index-beyond-map",
      TgaBytes{}.Size(2, 1).Type(1).Depth(8).Map(1, 0, 1, 24, {1, 2, 3}).Data({0, 255}).Bytes(),
      Expect::kPicture);

  // Huge pictures in tiny files, and sizes whose byte count overflows 32 bits.
  add("65535x65535", TgaBytes{}.Size(65535, 65535).Type(2).Depth(24).Bytes(), Expect::kError);
  add("65535x65535x32", TgaBytes{}.Size(65535, 65535).Type(10).Depth(32).Bytes(), Expect::kError);
  add("65535x65535x1", TgaBytes{}.Size(65535, 65535).Type(3).Depth(1).Bytes(), Expect::kError);
  // 46341 is the smallest side whose square, 2147488281, exceeds a signed 32-bit integer.
  add("46341x46341", TgaBytes{}.Size(46341, 46341).Type(2).Depth(32).Bytes(), Expect::kError);
  // At four bytes a pixel this is exactly 2^32 bytes, which wraps to 0 in 32 bits, so an unchecked
  // product would ask for an empty buffer.
  add("32768x32768", TgaBytes{}.Size(32768, 32768).Type(2).Depth(32).Bytes(), Expect::kError);
  // One column more than 8192x8192, which must load: the two entries pin the pixel limit from both
  // sides. Change them together if the limit moves.
  add("8193x8192", TgaBytes{}.Size(8193, 8192).Type(3).Depth(8).Bytes(), Expect::kError);
  // Just inside the limit: a full-size black picture from a header alone.
  add("65535x1024", TgaBytes{}.Size(65535, 1024).Type(2).Depth(24).Bytes(), Expect::kPicture);
  add("8192x8192-rle",
      TgaBytes{}.Size(8192, 8192).Type(10).Depth(32).Data({0xFF, 1, 2, 3, 4}).Bytes(),
      Expect::kPicture);
  // Found by the fuzzer: 16-bit, 32766 x 2047, one byte of pixel data; slow
  // only under the sanitizers.
  add("fuzz-32766x2047x16",
      TgaBytes{}.Size(32766, 2047).Type(2).Depth(16).Descriptor(0x28).Data({0x3F}).Bytes(),
      Expect::kPicture);
  add("65535x1", TgaBytes{}.Size(65535, 1).Type(1).Depth(8).Map(1, 0, 1, 24, {1, 2, 3}).Bytes(),
      Expect::kPicture);
  add("1x65535", TgaBytes{}.Size(1, 65535).Type(3).Depth(1).Bytes(), Expect::kPicture);
  add("0x5", TgaBytes{}.Size(0, 5).Type(2).Depth(24).Bytes(), Expect::kRejected);
  add("5x0", TgaBytes{}.Size(5, 0).Type(10).Depth(24).Bytes(), Expect::kRejected);

  // Sculpt-map sizes whose pixels are missing or overrun: black pictures of
  // an accepted size, which the batch converts.
  add("sculpt-64x64-header-only", TgaBytes{}.Size(64, 64).Type(10).Depth(24).Bytes(),
      Expect::kPicture);
  // Thirty-two runs of 128 fill the 4096 pixels exactly; the other eight of the forty start past
  // the end.
  add("sculpt-128x32-run-past-picture",
      WithTail(TgaBytes{}.Size(128, 32).Type(10).Depth(24).Bytes(),
               [] {
                 std::vector<std::uint8_t> runs;
                 for (int i = 0; i < 40; ++i) runs.insert(runs.end(), {0xFF, 9, 99, 199});
                 return runs;
               }()),
      Expect::kPicture);

  // Header fields out of every range.
  for (int type : {0, 4, 8, 12, 32, 255}) {
    add("type-" + std::to_string(type), TgaBytes{}.Type(type).Depth(24).Data({1, 2, 3}).Bytes(),
        Expect::kRejected);
  }
  // 15 is refused although 16 is accepted above, so the reader must not round a depth up to whole
  // bytes.
  for (int depth : {0, 2, 4, 15, 23, 33, 64, 255}) {
    add("depth-" + std::to_string(depth), TgaBytes{}.Depth(depth).Data({1, 2, 3, 4}).Bytes(),
        Expect::kRejected);
  }
  add("descriptor-ff", TgaBytes{}.Size(2, 2).Descriptor(0xFF).Data({1, 2, 3}).Bytes(),
      Expect::kPicture);
  add("id-255-short", TgaBytes{}.Id(std::string(255, 'i')).Bytes(), Expect::kPicture);
  {
    // The length byte is patched in the finished bytes, so the header claims an ID whose text was
    // never written.
    auto cut = TgaBytes{}.Size(2, 2).Data({1, 2, 3}).Bytes();
    cut[0] = 255;  // an ID longer than the file
    add("id-past-end", cut, Expect::kPicture);
  }
  add("header-only", TgaBytes{}.Size(2, 2).Bytes(), Expect::kPicture);
  // A file of no bytes counts as rejected, not as an error, while a bare header with a valid size
  // gives a picture.
  add("empty", {}, Expect::kRejected);

  // These go straight into the list, not through `add`, so they are never marked large.
  for (const auto& [stem, bytes] : WellFormedTga()) AddPrefixes(files, stem, "tga", bytes);
  return files;
}

// `whole` must not be the bytes of an element of `files`, since growing the list may move its
// elements and leave the reference dangling. Keep it short too: every prefix is stored as its own
// copy, so the memory grows with the square of the length.
void AddPrefixes(std::vector<HostileFile>& files, const std::string& stem, const std::string& ext,
                 const std::vector<std::uint8_t>& whole) {
  // Starts at the empty file and stops one byte short of the whole: five bytes give cut0 to cut4.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    files.push_back({stem + "-cut" + std::to_string(n) + "." + ext,
                     std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)),
                     Expect::kAnyClean});
  }
}

}  // namespace zorel::testing
