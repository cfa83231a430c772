/*
 * Runs whole conversions through ExecuteOne and reads the written TGA back byte by byte.
 * SaveKeptSize writes a source picture, builds a plan that keeps its size and puts a grey stamp
 * into its alpha, and returns what the job told the RecordingNotifier. Product then finds header,
 * pixels and extension fields in the file. The tests cover the layout, the stretched alpha,
 * numbering when a name is taken, the image name's encoding, and failures that must leave the
 * folder as it was.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/resample/lanczos.h"
#include "files/job.h"
#include "support/plain_tga.h"
#include "support/plans.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ReadWholeFile;
using testing::ScratchDir;

// Stands in for the front end: a job reports through these calls, and `saved` puts them together
// as one result. Skipped sets the error alone, so after a failure `code` keeps its initial value,
// which the failure tests expect to be -1. Use a fresh one for each save, since nothing here is
// reset.
struct RecordingNotifier : JobHost {
  void RenameWarning(const std::string& text) override { warnings.push_back(text); }
  void Converted(const std::string&, const std::string& product, const Result&) override {
    saved.code = 0;
    saved.writtenPath = product;
  }
  void Skipped(const std::string&, const std::string& reason) override { saved.error = reason; }
  std::vector<std::string> warnings;
  SaveResult saved;
};

// The file batch's product of `picture` kept at its size with `stamp` as its
// alpha: the picture is the TGA `name` in a folder of its own, and the
// product goes into `folder` as it stands (as to the desktop).
SaveResult SaveKeptSize(const std::string& folder, const std::string& name, const Raster& picture,
                        const GrayRaster& stamp, RecordingNotifier& notifier) {
  // Kept apart from the product's folder so that the tests can compare a full listing of that
  // folder, and removed on return, when the product is already written.
  ScratchDir in;
  testing::WriteWholeFile(in / name, testing::PlainTga(picture));
  ProtectionMask mask;
  mask.grey = stamp;
  const BatchPlan plan =
      testing::PlanFor(OutputSize::kOriginal, Protection::kAlphaBlend,
                       std::make_shared<const ProtectionMask>(mask), Destination::kDesktop, folder);
  // The outcome comes back through the notifier's calls, which have been made by the time this
  // returns.
  ExecuteOne(in / name, plan, notifier);
  return notifier.saved;
}

// Fields of a written product, found through its footer.
struct Product {
  std::vector<std::uint8_t> bytes;

  // Little-endian, as TGA stores its numbers. No bounds check: `at` + 3 must lie inside the file.
  std::uint32_t U32(std::size_t at) const {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
  }
  // The TGA footer is the last 26 bytes and opens with the offset of the extension area. In the 64
  // x 64 product it is read at 16924 - 26 = 16898 and gives 16403.
  std::size_t Extension() const { return U32(bytes.size() - 26); }
  // `at` counts from the start of the extension area. The text ends at its first zero byte, so the
  // padding of a fixed-width field drops out.
  std::string Text(std::size_t at) const {
    return reinterpret_cast<const char*>(bytes.data() + Extension() + at);
  }
  std::string ImageName() const { return Text(379); }
  std::string Author() const { return Text(2); }
  // B, G, R, A of pixel (x, y); one-byte image ID, rows from the top.
  const std::uint8_t* Pixel(int x, int y) const {
    // Bytes 12 and 13 of the header hold the width, low byte first.
    const int width = bytes[12] | bytes[13] << 8;
    // 19 is the 18-byte header and the image ID. At width 64, pixel (17, 63) starts at 19 + 4 *
    // (63 * 64 + 17) = 16215.
    return bytes.data() + 19 + 4 * (static_cast<std::size_t>(y) * width + x);
  }
};

Product ReadProduct(const std::string& path) {
  return Product{ReadWholeFile(path)};
}

// Colours that change along both axes, so that swapped channels, shifted rows or a flipped picture
// show up in a pixel comparison.
Raster Gradient(int w, int h) {
  Raster r(w, h, 32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The casts keep the low eight bits, so wide pictures wrap round: x = 100 gives 300, stored
      // as 44.
      r.SetPixel(x, y,
                 MakeColor(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5),
                           static_cast<std::uint8_t>(x ^ y)));
    }
  }
  return r;
}

// Squares of 4 x 4 pixels, beginning with 0 at the top left: x = 5, y = 0 falls in the second
// square and gives 255.
GrayRaster Checker(int w, int h) {
  GrayRaster g(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) g.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? 255 : 0);
  }
  return g;
}

TEST(KeptSizeProduct, WritesThe64x64Product) {
  ScratchDir dir;
  RecordingNotifier notifier;
  const Raster picture = Gradient(64, 64);
  const GrayRaster alpha = Checker(64, 64);
  const SaveResult r = SaveKeptSize(dir / "", "dome.tga", picture, alpha, notifier);
  ASSERT_EQ(r.code, 0) << r.error;
  EXPECT_EQ(r.writtenPath, dir / "dome_Protected.tga");
  EXPECT_TRUE(notifier.warnings.empty());
  EXPECT_EQ(dir.List(), std::vector<std::string>{"dome_Protected.tga"});

  const Product p = ReadProduct(r.writtenPath);
  // 16403 bytes come before the extension area: 18 of header, 1 of image ID and 64 * 64 * 4 =
  // 16384 of pixels. The extension area takes 495 more and the footer 26.
  ASSERT_EQ(p.bytes.size(), 16924u);
  EXPECT_EQ(p.Extension(), 16403u);
  // Type 2 is uncompressed true colour, at 32 bits a pixel. 0x28 joins 8 alpha bits (0x08) with
  // rows stored from the top (0x20), which Product::Pixel relies on.
  EXPECT_EQ(p.bytes[2], 2);
  EXPECT_EQ(p.bytes[16], 32);
  EXPECT_EQ(p.bytes[17], 0x28);
  EXPECT_EQ(p.Author(), "MERODIN WORKS Ver.4.0");
  EXPECT_EQ(p.ImageName(), "dome_Protected");
  // The checker is 0 at the first point and 255 at the other three, so both alpha values are met.
  for (const auto& [x, y] : {std::pair{0, 0}, {5, 0}, {63, 9}, {17, 63}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const Color c = picture.Pixel(x, y);
    const std::uint8_t* px = p.Pixel(x, y);
    EXPECT_EQ(px[0], BlueOf(c));
    EXPECT_EQ(px[1], GreenOf(c));
    EXPECT_EQ(px[2], RedOf(c));
    EXPECT_EQ(px[3], alpha.Pixel(x, y));
  }
}

TEST(KeptSizeProduct, StretchesTheAlphaSourceToThePicture) {
  // The expected alpha comes from the resampler itself: this checks that the product holds its
  // output at the picture's size, not that the filter is right.
  const GrayRaster expected = ResampleLanczos3(Checker(64, 64), 100, 37);
  ScratchDir dir;
  RecordingNotifier notifier;
  const SaveResult r =
      SaveKeptSize(dir / "", "odd.tga", Gradient(100, 37), Checker(64, 64), notifier);
  ASSERT_EQ(r.code, 0) << r.error;
  const Product p = ReadProduct(r.writtenPath);
  // 540 is what surrounds the pixels: 18 + 1 before them, 495 + 26 after. With 14800 bytes of
  // pixels the file has 15340.
  ASSERT_EQ(p.bytes.size(), 540u + 4u * 100 * 37);
  for (int y = 0; y < 37; ++y) {
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(p.Pixel(x, y)[3], expected.Pixel(x, y)) << x << "," << y;
  }
}

TEST(KeptSizeProduct, NumbersInsteadOfOverwritingAndKeepsTheImageName) {
  ScratchDir dir;
  dir.Touch("dome_Protected.tga", "precious");
  RecordingNotifier notifier;
  const SaveResult r =
      SaveKeptSize(dir / "", "dome.tga", Gradient(64, 64), Checker(64, 64), notifier);
  ASSERT_EQ(r.code, 0) << r.error;
  EXPECT_EQ(r.writtenPath, dir / "dome_Protected_001.tga");
  EXPECT_EQ(notifier.warnings,
            std::vector<std::string>{"FileName is Renamed to \"" + r.writtenPath + "\"."});
  // The number belongs to the file name alone; the name stored inside stays the one first asked
  // for.
  EXPECT_EQ(ReadProduct(r.writtenPath).ImageName(), "dome_Protected");
  const std::vector<std::uint8_t> old = ReadWholeFile(dir / "dome_Protected.tga");
  EXPECT_EQ(std::string(old.begin(), old.end()), "precious");
}

TEST(KeptSizeProduct, ImageNameIsWindows1252) {
  ScratchDir dir;
  RecordingNotifier notifier;
  // The name is given in UTF-8. The two accented letters become one byte each, F6 and E9, while
  // the three bytes of the snowman, which Windows-1252 lacks, become a single question mark.
  const SaveResult r = SaveKeptSize(dir / "", "d\xC3\xB6m\xC3\xA9_\xE2\x98\x83.tga", Gradient(8, 8),
                                    Checker(8, 8), notifier);
  ASSERT_EQ(r.code, 0) << r.error;
  EXPECT_EQ(ReadProduct(r.writtenPath).ImageName(), "d\xF6m\xE9_?_Protected");
}

TEST(KeptSizeProduct, NameTakenWhileWritingMovesOn) {
  ScratchDir dir;
  dir.Touch("dome_Protected.tga");
  // Another program creates each name we announce, once.
  struct RacingNotifier : RecordingNotifier {
    const ScratchDir* dir = nullptr;
    // The warning comes after a name is chosen and before the product takes it, so a file created
    // here wins that name. The base call goes first so that the count is 1 at the first warning;
    // the second name, _002, is left free.
    void RenameWarning(const std::string& text) override {
      RecordingNotifier::RenameWarning(text);
      if (warnings.size() == 1) dir->Touch("dome_Protected_001.tga", "theirs");
    }
  } notifier;
  notifier.dir = &dir;
  const SaveResult r =
      SaveKeptSize(dir / "", "dome.tga", Gradient(64, 64), Checker(64, 64), notifier);
  ASSERT_EQ(r.code, 0) << r.error;
  EXPECT_EQ(r.writtenPath, dir / "dome_Protected_002.tga");
  ASSERT_EQ(notifier.warnings.size(), 2u);
  EXPECT_EQ(notifier.warnings[1], "FileName is Renamed to \"" + r.writtenPath + "\".");
  const std::vector<std::uint8_t> theirs = ReadWholeFile(dir / "dome_Protected_001.tga");
  EXPECT_EQ(std::string(theirs.begin(), theirs.end()), "theirs");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"dome_Protected.tga", "dome_Protected_001.tga",
                                                  "dome_Protected_002.tga"}));
}

TEST(KeptSizeProduct, FailsAndLeavesNothing) {
  struct Case {
    const char* what;
    bool folderNamedLikeProduct;
    std::string folder;  // relative to the scratch folder
    const char* why;
  };
  const Case cases[] = {
      {"folder with the product's name", true, "", "a folder has that name"},
      {"missing folder", false, "gone/", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.folderNamedLikeProduct) {
      ASSERT_EQ(::mkdir((dir / "dome_Protected.tga").c_str(), 0755), 0);
    }
    // Listed after the mkdir, so the folder in the way is expected to stay and anything more is a
    // leftover.
    const std::vector<std::string> before = dir.List();
    RecordingNotifier notifier;
    const SaveResult r =
        SaveKeptSize(dir / c.folder, "dome.tga", Gradient(64, 64), Checker(64, 64), notifier);
    EXPECT_EQ(r.code, -1);
    // The reason is the program's own wording for a folder in the way and the system's for a
    // missing one.
    EXPECT_EQ(r.error, "cannot write " + dir / (c.folder + "dome_Protected.tga") + ": " + c.why);
    EXPECT_EQ(dir.List(), before);
    EXPECT_TRUE(notifier.warnings.empty());
  }
}

// A disk that fills up mid-write: a 16 KiB tmpfs in a mount namespace of a
// child process, so nothing outside the test sees it.
TEST(KeptSizeProduct, FullDiskLeavesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private tmpfs";
  ScratchDir dir;
  // Can't be mistaken for a test result: the failure bits below add up to 7 at most.
  constexpr int kCannotMount = 77;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The order matters. The child first gets a mount namespace of its own, then marks every mount
    // private so that nothing spreads back to the parent, and only then mounts the small disk over
    // the scratch folder.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("zorel-full", dir.Path().c_str(), "tmpfs", 0, "size=16k") != 0) {
      ::_exit(kCannotMount);
    }
    RecordingNotifier notifier;
    // The product needs 540 + 128 * 128 * 4 = 66076 bytes and the disk holds 16384, so the space
    // runs out partway.
    const SaveResult r =
        SaveKeptSize(dir / "", "big.tga", Gradient(128, 128), Checker(128, 128), notifier);
    // One bit for each check, since the exit status is what the parent gets to see: 5 would mean a
    // wrong code and files left behind.
    int failures = 0;
    if (r.code != -1) failures |= 1;
    if (r.error != "cannot write " + dir / "big_Protected.tga" + ": No space left on device") {
      failures |= 2;
    }
    if (!dir.List().empty()) failures |= 4;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A child killed by a signal has no exit status to read, so it fails here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "cannot mount a tmpfs here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not -1, 2: wrong reason, 4: files left";
}

}  // namespace
}  // namespace zorel
