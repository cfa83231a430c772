// --check-lod and --keep-lod run as a user runs them, on the examples and on
// the shared real maps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/image_loader.h"
#include "engine/product/keep_lod.h"
#include "engine/readers/physics_compare.h"
#include "engine/readers/upload.h"
#include "files/file_loader.h"
#include "support/cli_process.h"
#include "support/corpus.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::CliResult;
using testing::ScratchDir;

namespace fs = std::filesystem;

const std::string kExamples = std::string(ZOREL_SOURCE_DIR) + "/examples/";
const std::string kSculpts = std::string(ZOREL_TESTDATA) + "/sculpts/";

std::string Stamp(const ScratchDir& dir) {
  testing::WriteWholeFile(dir / "stamp.tga", testing::PlainTga(testing::NoisePicture(64, 64, 7)));
  return dir / "stamp.tga";
}

// The pixels of a written product: 32-bit, rows from the top.
struct ProductPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::size_t first = 0;

  explicit ProductPixels(const std::string& path) : bytes(testing::ReadWholeFile(path)) {
    if (bytes.size() < 18) return;
    width = bytes[12] | bytes[13] << 8;
    height = bytes[14] | bytes[15] << 8;
    first = 18 + std::size_t{bytes[0]};
  }
  // B, G, R, A.
  const std::uint8_t* At(int x, int y) const {
    return bytes.data() + first + 4 * (static_cast<std::size_t>(y) * width + x);
  }
};

// Lines of `text` that begin with `start`.
int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (text.compare(at, start.size(), start) == 0) ++n;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

// Only the lines of `text` that start with `start`, joined.
std::string Lines(const std::string& text, const std::string& start) {
  std::string found;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, start.size(), start) == 0) found += text.substr(at, end + 1 - at);
    at = end + 1;
  }
  return found;
}

TEST(CliLod, CheckFailsWhereAReaderBuildsWhatTheMapDoesNotGive) {
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  const std::string sphere = kExamples + "sphere_64x64.tga";
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* physics;
    const char* verdict;
  };
  const char* kExact =
      "  Physics (OpenSim): 0 of 1089 points differ from the map's vertices\n"
      "  Physics (OpenSim, legacy mesher): 0 of 1089 points differ from the map's vertices\n";
  const Case cases[] = {
      {{"--check-lod", "--size", "64", "--method", "mesh"},
       1,
       nullptr,
       "  Verdict: from far away it breaks up; in OpenSim it collides as a blob\n"},
      {{"--check", "--size", "128", "--method", "mesh"},
       1,
       nullptr,
       "  Verdict: from far away it breaks up; in OpenSim it collides as a blob; where it is read "
       "from a blended smaller copy (viewers before 7.1.10, LibreMetaverse) its shape moves; 64 "
       "is the size every known reader reads alike\n"},
      {{"--check", "--size", "64", "--method", "alpha"}, 0, kExact, "  Verdict: fine\n"},
      {{"--check", "--size", "128", "--method", "alpha"}, 0, kExact, "  Verdict: fine\n"},
      // The map's own colours: every reader reads it as it reads the map.
      {{"--check", "--size", "original"},
       0,
       nullptr,
       "  Verdict: as the map itself reads, its vertices are read up to "},
      {{"--check", "--size", "64", "--method", "mesh", "--keep-lod"},
       0,
       kExact,
       "  Verdict: fine\n"},
      // Keeping the shape cannot hold PrimMesher's blend: a drift, not a failure.
      {{"--check", "--size", "128", "--method", "mesh", "--keep-shape"},
       0,
       kExact,
       "  Verdict: where it is read from a blended smaller copy (viewers before 7.1.10, "
       "LibreMetaverse) its shape moves; 64 is the size every known reader reads alike\n"},
  };
  int run = 0;
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& o : c.options) name += o + " ";
    SCOPED_TRACE(name);
    const std::string out = dir / ("out" + std::to_string(run++) + "/");
    fs::create_directories(out);
    std::vector<std::string> args = {"--stamp", stamp, "--out", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(sphere);
    CliResult r = testing::RunCli(dir.Path(), args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(CountLines(r.out, "  LOD "), 4) << r.out;
    EXPECT_EQ(CountLines(r.out, "  Physics (OpenSim): "), 1) << r.out;
    EXPECT_EQ(CountLines(r.out, "  Physics (OpenSim, legacy mesher): "), 1) << r.out;
    if (c.physics != nullptr) {
      EXPECT_EQ(Lines(r.out, "  Physics"), c.physics);
    }
    // A verdict without its end is the beginning of the line.
    EXPECT_EQ(Lines(r.out, "  Verdict: ").rfind(c.verdict, 0), 0u) << r.out;
    // 64 and 128 are within 128 x 128: the box keeps them exact, and the
    // batch ends saying so.
    EXPECT_EQ(CountLines(r.out, "  Upload: exact with \"Use lossless compression\" ticked; "), 1)
        << r.out;
    const std::string advice = std::string("zorel-cli: ") + kLosslessUploadAdvice + "\n";
    EXPECT_TRUE(r.err.ends_with(advice)) << r.err;
    r.err.resize(r.err.size() - (r.err.ends_with(advice) ? advice.size() : 0));
    if (c.status == 0) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    const std::string product = out + "sphere_64x64_Protected.tga";
    const std::string physics = Lines(r.out, "  Physics (OpenSim): ");
    EXPECT_NE(physics.find("largest difference"), std::string::npos) << physics;
    EXPECT_EQ(physics.find("as the map itself reads"), std::string::npos) << physics;
    const std::size_t off = r.err.find("OpenSim's physics mesher reads ");
    ASSERT_NE(off, std::string::npos) << r.err;
    EXPECT_EQ(r.err, "zorel-cli: " + sphere + ": the viewer reads stamp pixels of " + product +
                         " at LOD 1\n" + "zorel-cli: " + sphere + ": " +
                         r.err.substr(off, r.err.find('\n', off) + 1 - off) + "zorel-cli: " +
                         sphere + ": Convert again keeping the shape: add --keep-shape\n");
  }
  // The original size reads back exactly the map, also for physics.
  fs::create_directories(dir / "out-same");
  fs::create_directories(dir / "out-big");
  const CliResult same = testing::RunCli(
      dir.Path(),
      {"--check", "--stamp", stamp, "--out", dir / "out-same/", "--size=original", sphere});
  EXPECT_NE(same.out.find("  LOD 1: 0 of 196 points differ\n"), std::string::npos) << same.out;
  EXPECT_NE(same.out.find("as the map itself reads\n"), std::string::npos) << same.out;

  // Over 128 x 128 no box helps: a lossy upload that moves vertices fails
  // the check, with the remedy; a smooth map's does not.
  struct Big {
    const char* name;
    Raster picture;
    int status;
    const char* verdict;
  };
  const Big bigs[] = {
      {"noise", testing::NoisePicture(512, 512, 3), 1, kUploadReader.fault.data()},
      // The map's own colours: the readers of a blended copy read it so too.
      {"smooth", testing::SmoothMap(256, 256), 0, "as the map itself reads, "},
  };
  for (const Big& b : bigs) {
    SCOPED_TRACE(b.name);
    const std::string big = dir / (std::string(b.name) + "_big.tga");
    testing::WriteWholeFile(big, testing::PlainTga(b.picture));
    const CliResult lossy = testing::RunCli(dir.Path(), {"--check", "--stamp", stamp, "--out",
                                                         dir / "out-big/", "--size=original", big});
    EXPECT_EQ(lossy.status, b.status) << lossy.err;
    EXPECT_EQ(CountLines(lossy.out,
                         "  Upload, lossy (OpenJPEG at the viewer's 8:1): vertices move "
                         "up to "),
              1)
        << lossy.out;
    const std::string verdict = Lines(lossy.out, "  Verdict: ");
    EXPECT_EQ(verdict.rfind(std::string("  Verdict: ") + b.verdict, 0), 0u) << verdict;
    const std::string words = verdict.substr(std::min(verdict.size(), std::size_t{11}));
    EXPECT_EQ(lossy.err, b.status == 0
                             ? ""
                             : "zorel-cli: " + big + ": " + words.substr(0, words.size() - 1) +
                                   ": " + std::string(kUploadReader.remedy) + "\n");
  }
}

// The maps to try: the examples always, the shared real maps when present.
std::vector<std::string> Maps() {
  std::vector<std::string> maps = {kExamples + "sphere_64x64.tga", kExamples + "torus_128x128.png",
                                   kExamples + "wavy_plane_128x32.tga"};
  std::error_code ec;
  const std::string real = kSculpts + "sorayaelcar-Sving";
  for (const auto& entry : fs::directory_iterator(real, ec)) maps.push_back(entry.path().string());
  return maps;
}

// A keep-lod product differs from the designed one exactly at the pixels
// the viewer reads between the vertex pixels, which hold the map's colour at
// the same mesh point (and, in "Mesh transparent", alpha 0); it passes
// --check-lod where the designed "Mesh transparent" one fails.
TEST(CliLod, KeepLodChangesOnlyThePixelsReadBetweenTheVertices) {
  const std::vector<std::string> maps = Maps();
  if (maps.size() == 3) {
    EXPECT_FALSE(testing::TestdataRequired())
        << "the shared real maps are missing from " << kSculpts;
    std::printf("(the shared real maps are absent: the examples only)\n");
  }
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  int compared = 0;
  for (const char* size : {"64", "128"}) {
    for (const char* method : {"alpha", "mesh"}) {
      SCOPED_TRACE(std::string(size) + " " + method);
      std::string outs[2];
      for (int keep = 0; keep < 2; ++keep) {
        outs[keep] = dir / (std::string(size) + method + (keep ? "-keep/" : "-design/"));
        fs::create_directories(outs[keep]);
        std::vector<std::string> args = {"--check-lod", "--stamp", stamp,      "--out", outs[keep],
                                         "--size",      size,      "--method", method};
        if (keep) args.push_back("--keep-lod");
        args.insert(args.end(), maps.begin(), maps.end());
        const CliResult r = testing::RunCli(dir.Path(), args);
        const bool fails = keep == 0 && std::string(method) == "mesh";
        EXPECT_EQ(r.status, fails ? 1 : 0) << r.err;
        EXPECT_EQ(CountLines(r.out, "  LOD "), 4 * static_cast<int>(maps.size()));
        // Only LOD 1 falls between the vertex pixels.
        EXPECT_EQ(CountLines(r.out, "  LOD 4: 0 of "), static_cast<int>(maps.size()));
        if (keep) {
          EXPECT_EQ(r.out.find("read stamp pixels"), std::string::npos);
        }
      }
      for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        Raster source;
        ASSERT_FALSE(LoadPicture(map, source).raised);
        const std::string name = fs::path(map).stem().string() + "_Protected.tga";
        const ProductPixels design(outs[0] + name);
        const ProductPixels kept(outs[1] + name);
        ASSERT_GT(design.width, 0);
        ASSERT_EQ(kept.width, design.width);
        ASSERT_EQ(kept.height, design.height);
        // Physics pixels take their vertex's colour, then free LOD pixels their map pixel's.
        std::map<std::pair<int, int>, Color> claimed;
        for (const PhysicsClaim& c : PhysicsPixelClaims(design.width, design.height)) {
          const std::uint8_t* v = design.At(c.vertex.x, c.vertex.y);
          claimed[{c.product.x, c.product.y}] = MakeColor(v[2], v[1], v[0]);
        }
        for (const LodClaim& c :
             LodPixelClaims(design.width, design.height, source.Width(), source.Height()))
          claimed.emplace(std::make_pair(c.product.x, c.product.y),
                          source.Pixel(c.source.x, c.source.y));
        // Then the legacy mesher's, where still free, their vertex's.
        for (const PhysicsClaim& c :
             PhysicsPixelClaims(design.width, design.height, LegacyPhysicsReadMesh())) {
          const std::uint8_t* v = design.At(c.vertex.x, c.vertex.y);
          claimed.emplace(std::make_pair(c.product.x, c.product.y), MakeColor(v[2], v[1], v[0]));
        }
        ASSERT_FALSE(claimed.empty());
        for (int y = 0; y < design.height; ++y) {
          for (int x = 0; x < design.width; ++x) {
            const std::uint8_t* a = design.At(x, y);
            const std::uint8_t* b = kept.At(x, y);
            const auto it = claimed.find({x, y});
            if (it == claimed.end()) {
              ASSERT_TRUE(std::equal(a, a + 4, b)) << x << "," << y;
              continue;
            }
            const Color want = it->second;
            ASSERT_EQ(b[2], RedOf(want)) << x << "," << y;
            ASSERT_EQ(b[1], GreenOf(want)) << x << "," << y;
            ASSERT_EQ(b[0], BlueOf(want)) << x << "," << y;
            ASSERT_EQ(b[3], std::string(method) == "mesh" ? 0 : a[3]) << x << "," << y;
          }
        }
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4 * static_cast<int>(maps.size()));
}

}  // namespace
}  // namespace zorel
