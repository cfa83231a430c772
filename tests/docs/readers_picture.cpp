// Draws, for the README, which pixels of a 64 x 64 product each reader reads:
// the vertex pixels (the viewer up close), the pixels OpenSim's physics
// mesher reads, and those the viewer reads from far away (LOD 1).
// Usage: zorel_readers_picture OUT.svg

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "engine/product/sculpt_grid.h"
#include "engine/samples/lod_samples.h"
#include "engine/samples/physics_samples.h"

namespace {

constexpr int kSide = 64;     // the product
constexpr int kShown = 24;    // its top-left corner, kShown x kShown pixels
constexpr int kCell = 16;     // pixels a product pixel is drawn with
constexpr int kLegend = 190;  // room for the legend on the right

using Pixels = std::set<std::pair<int, int>>;

// Asks the engine's own grid functions for each vertex's pixel, so the picture follows the
// readers' real arithmetic. The product is square, so the column count serves for the rows too,
// and the set keeps a pixel once however many vertices land on it.
Pixels VertexPixels() {
  Pixels pixels;
  const int step = zorel::SculptStep(kSide, kSide);
  const int columns = zorel::SculptColumns(kSide, kSide);
  for (int j = 0; j < columns; ++j)
    for (int c = 0; c < columns; ++c)
      pixels.insert({zorel::VertexPixelX(c, columns, step, kSide), zorel::VertexPixelY(j, step)});
  return pixels;
}

// The mesher's reads form a full grid: each x in the mesh's list is paired with each y.
Pixels PhysicsPixels() {
  Pixels pixels;
  const zorel::PhysicsMesh mesh = zorel::PhysicsMeshFor(kSide, kSide);
  for (const int y : mesh.ys)
    for (const int x : mesh.xs) pixels.insert({x, y});
  return pixels;
}

// Unites the samples of all the stitch types listed in kStitchTypes, so a pixel that just one of
// them reads is marked as well.
Pixels FarPixels() {
  Pixels pixels;
  const zorel::LodMesh mesh = zorel::LodMeshFor(kSide, kSide, 1);
  for (const zorel::StitchType type : zorel::kStitchTypes)
    for (int i = 0; i < mesh.Rows(); ++i)
      for (int k = 0; k < mesh.Columns(); ++k) {
        const zorel::PixelPos p = zorel::LodSamplePixel(mesh, type, i, k);
        pixels.insert({p.x, p.y});
      }
  return pixels;
}

// The buffer holds 255 characters and snprintf cuts off what goes past them, so fill and extra
// must stay short or the tag loses its end.
std::string Rect(int x, int y, int w, int h, const char* fill, const char* extra = "") {
  char text[256];
  std::snprintf(text, sizeof text,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" %s/>\n", x, y, w, h,
                fill, extra);
  return text;
}

// The words go into the SVG unescaped, so they must not contain an ampersand or a less-than sign.
std::string Text(int x, int y, const std::string& words) {
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">" + words +
         "</text>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zorel_readers_picture OUT.svg\n");
    return 2;
  }
  const Pixels vertices = VertexPixels();
  const Pixels physics = PhysicsPixels();
  const Pixels far = FarPixels();
  const char* kVertex = "#1f4e9c";
  const char* kPhysics = "#e8871e";
  const char* kFar = "#3aa655";
  const char* kStamp = "#e4e4e4";

  // The grid takes 24 * 16 = 384 pixels each way; with the legend and the caption strip the
  // picture is 574 x 424.
  const int width = kShown * kCell + kLegend;
  const int height = kShown * kCell + 40;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) +
                    "\" font-family=\"sans-serif\" font-size=\"13\">\n" +
                    Rect(0, 0, width, height, "white");
  for (int y = 0; y < kShown; ++y) {
    for (int x = 0; x < kShown; ++x) {
      const std::pair<int, int> p{x, y};
      // The order decides shared pixels: one that both the close-up viewer and the physics mesher
      // read gets the vertex colour.
      const char* fill = vertices.count(p) ? kVertex : physics.count(p) ? kPhysics : kStamp;
      // Each square is one pixel smaller than its cell, so the white background shows through as
      // grid lines.
      svg += Rect(x * kCell, y * kCell, kCell - 1, kCell - 1, fill);
      // The far-away reads are marked over whatever the pixel is.
      if (far.count(p) && !vertices.count(p)) {
        // The dot sits in the middle of the cell: pixel 2 has its centre at 2 * 16 + 8 = 40. A
        // vertex pixel keeps its plain fill even when it is also read from far away.
        svg += "<circle cx=\"" + std::to_string(x * kCell + kCell / 2) + "\" cy=\"" +
               std::to_string(y * kCell + kCell / 2) + "\" r=\"5\" fill=\"" + kFar + "\"/>\n";
      }
    }
  }
  svg += Text(0, kShown * kCell + 18,
              "The top-left corner of a 64 x 64 product, pixel by pixel (y from the top)");
  const int lx = kShown * kCell + 14;
  svg += Rect(lx, 10, 16, 16, kVertex) + Text(lx + 22, 23, "vertex pixel: the");
  svg += Text(lx + 22, 39, "viewer up close");
  svg += Rect(lx, 56, 16, 16, kPhysics) + Text(lx + 22, 69, "OpenSim's physics");
  svg += Text(lx + 22, 85, "mesher reads it");
  svg += "<circle cx=\"" + std::to_string(lx + 8) + "\" cy=\"110\" r=\"5\" fill=\"" + kFar +
         "\"/>\n" + Text(lx + 22, 115, "the viewer reads it");
  svg += Text(lx + 22, 131, "from far away (LOD 1)");
  svg += Rect(lx, 148, 16, 16, kStamp) + Text(lx + 22, 161, "free: the stamp");
  svg += "</svg>\n";

  // The x in the mode makes fopen fail on an existing file, so a picture already there is not
  // overwritten, and the removal below can hit just the file created here.
  std::FILE* out = std::fopen(argv[1], "wx");
  if (out == nullptr) {
    std::fprintf(stderr, "zorel_readers_picture: cannot create %s (it may exist already)\n",
                 argv[1]);
    return 1;
  }
  const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
  // Buffered bytes may fail to reach the disk until the close, so both results count. fclose
  // stands first so that the file is closed even after a short write.
  if (std::fclose(out) != 0 || !written) {
    std::remove(argv[1]);
    std::fprintf(stderr, "zorel_readers_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
