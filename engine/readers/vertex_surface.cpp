#include "engine/readers/vertex_surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/samples/read_walk.h"

namespace zorel {

namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double k, Vec a) {
  return {k * a.x, k * a.y, k * a.z};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec PointOf(Color c) {
  return {static_cast<double>(RedOf(c)), static_cast<double>(GreenOf(c)),
          static_cast<double>(BlueOf(c))};
}
double Length(Vec a) {
  return std::sqrt(Dot(a, a));
}

double SegmentDistance(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double squared = Dot(ab, ab);
  const double t = squared > 0 ? std::clamp(Dot(p - a, ab) / squared, 0.0, 1.0) : 0.0;
  return Length(p - (a + t * ab));
}

// The distance from p to triangle abc by the regions of its closest point
// (vertex, edge or face). A triangle without area is its edges: two
// vertices of one colour are common where a map repeats a vertex.
double TriangleDistance(Vec p, Vec a, Vec b, Vec c) {
  const Vec ab = b - a;
  const Vec ac = c - a;
  const Vec n = {ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
  const double area = Dot(n, n);
  if (area <= 1e-12 * std::max(1.0, Dot(ab, ab) * Dot(ac, ac))) {
    return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
  }
  // Barycentric coordinates of p's projection on the plane: inside, the
  // face is closest; outside, the nearest edge is.
  const Vec ap = p - a;
  const double d00 = Dot(ab, ab), d01 = Dot(ab, ac), d11 = Dot(ac, ac);
  const double d20 = Dot(ap, ab), d21 = Dot(ap, ac);
  const double denominator = d00 * d11 - d01 * d01;
  const double v = (d11 * d20 - d01 * d21) / denominator;
  const double w = (d00 * d21 - d01 * d20) / denominator;
  if (v >= 0 && w >= 0 && v + w <= 1) return std::abs(Dot(ap, n)) / std::sqrt(area);
  return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
}

// The index of the cell of `lines` (ascending) that holds `at`, clamped to
// the cells there are.
std::size_t CellOf(const std::vector<int>& lines, int at) {
  const auto after = std::upper_bound(lines.begin(), lines.end(), at);
  const std::size_t cell =
      after == lines.begin() ? 0 : static_cast<std::size_t>(after - lines.begin()) - 1;
  return lines.size() < 2 ? 0 : std::min(cell, lines.size() - 2);
}

}  // namespace

VertexSurface::VertexSurface(const Raster& picture) {
  if (picture.Empty()) return;
  // The plane's stitching reads the map's edges as they are: its columns
  // and rows are the vertex columns and rows of the picture itself.
  const LodMesh mesh = LodMeshFor(picture.Width(), picture.Height(), kLodCount);
  const int plane = static_cast<int>(StitchType::kPlane);
  std::vector<int> columnX(static_cast<std::size_t>(mesh.Columns()));
  std::vector<int> rowY(static_cast<std::size_t>(mesh.Rows()));
  WalkReads(ViewerLodMesh(kLodCount), picture.Width(), picture.Height(), [&](const ReadPoint& p) {
    if (p.type != plane) return;
    columnX[static_cast<std::size_t>(p.column)] = p.product.x;
    rowY[static_cast<std::size_t>(p.row)] = p.product.y;
  });
  xs_ = columnX;
  ys_ = rowY;
  std::sort(xs_.begin(), xs_.end());
  std::sort(ys_.begin(), ys_.end());
  xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
  ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
  points_.resize(xs_.size() * ys_.size());
  for (std::size_t row = 0; row < ys_.size(); ++row) {
    for (std::size_t column = 0; column < xs_.size(); ++column) {
      points_[row * xs_.size() + column] = picture.Pixel(xs_[column], ys_[row]);
    }
  }
}

double VertexSurface::Distance(PixelPos at, Color read) const {
  if (points_.empty()) return 0;
  const Vec p = PointOf(read);
  const auto vec = [&](std::size_t column, std::size_t row) {
    return PointOf(points_[row * xs_.size() + column]);
  };
  const std::size_t lastColumn = xs_.size() - 1;
  const std::size_t lastRow = ys_.size() - 1;
  const std::size_t cx = CellOf(xs_, at.x);
  const std::size_t cy = CellOf(ys_, at.y);
  double nearest = std::numeric_limits<double>::infinity();
  // The cell of the pixel and its neighbours: a reader's mesh point lies
  // near, not exactly at, the pixel it reads.
  for (std::size_t row = cy > 0 ? cy - 1 : 0; row <= std::min(cy + 1, lastRow); ++row) {
    for (std::size_t column = cx > 0 ? cx - 1 : 0; column <= std::min(cx + 1, lastColumn);
         ++column) {
      // A single column or row gives cells without area: its lines.
      const std::size_t right = std::min(column + 1, lastColumn);
      const std::size_t below = std::min(row + 1, lastRow);
      const Vec a = vec(column, row), b = vec(right, row);
      const Vec c = vec(right, below), d = vec(column, below);
      nearest = std::min({nearest, TriangleDistance(p, a, b, c), TriangleDistance(p, a, c, d),
                          TriangleDistance(p, a, b, d), TriangleDistance(p, b, c, d)});
    }
  }
  return nearest;
}

}  // namespace zorel
