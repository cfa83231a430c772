/*
 * Draws a sculpt surface that can be turned by dragging. A new picture or mesh choice rebuilds the
 * stored surface, while a new angle or caption asks for a repaint alone, so a drag reuses the
 * surface. Each paint turns the stored points, projects them to the widget, and fills the
 * triangles between them from the farthest to the nearest.
 */
#include "ui/lod_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace zorel::ui {

namespace {

struct Turned3 {
  double x, y, z;  // x to the right, y away from the onlooker, z up
};

// The corners index both `turned` and `screen`, which keep the same order. `depth` is the corners'
// mean y after turning, larger being farther away.
struct Triangle {
  std::array<int, 3> corners;
  double depth;
  double light;
};

// In radians, just short of a right angle (about 1.571), so the view cannot tip over the top.
constexpr double kMaxPitch = 1.5;

}  // namespace

TLodView::TLodView(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
  setMinimumSize(160, 160);
  setCursor(Qt::OpenHandCursor);
}

void TLodView::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TLodView::SetPicture(const Raster& picture) {
  picture_ = picture;
  Rebuild();
}

void TLodView::SetMesh(StitchType type, int lod) {
  type_ = type;
  lod_ = lod;
  Rebuild();
}

// Emits no Turned, so two views can follow each other through that signal without a loop.
void TLodView::SetTurn(double yaw, double pitch) {
  yaw_ = yaw;
  pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
  update();
}

void TLodView::Rebuild() {
  surface_ = lod_ == kPhysics ? PhysicsSurfaceOf(picture_) : LodSurfaceOf(picture_, lod_, type_);
  update();
}

void TLodView::mousePressEvent(QMouseEvent* event) {
  lastPos_ = event->position().toPoint();
}

void TLodView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  const QPoint moved = pos - lastPos_;
  lastPos_ = pos;
  // A hundredth of a radian per pixel: dragging 100 pixels turns by 1 radian, about 57 degrees.
  // The signal below then carries the pitch as SetTurn clamped it.
  SetTurn(yaw_ + moved.x() * 0.01, pitch_ + moved.y() * 0.01);
  emit Turned(yaw_, pitch_);
}

void TLodView::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  painter.fillRect(rect(), QColor(40, 44, 52));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(220, 220, 220));
  painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, caption_);
  const int rows = surface_.Rows();
  const int columns = surface_.Columns();
  // Fewer than two rows or columns make no quad; background and caption are already drawn by then.
  if (surface_.xyz.empty() || rows < 2 || columns < 2) return;

  // Turn about z (up, the map's blue), then tilt about the onlooker's x.
  const double cy = std::cos(yaw_), sy = std::sin(yaw_);
  const double cp = std::cos(pitch_), sp = std::sin(pitch_);
  std::vector<Turned3> turned;
  turned.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < columns; ++k) {
      const float* p = surface_.Point(i, k);
      const double x = p[0] * cy - p[1] * sy;
      const double y = p[0] * sy + p[1] * cy;
      // With a positive pitch a point above the centre gets a smaller y, so the top leans towards
      // the onlooker.
      turned.push_back({x, y * cp - p[2] * sp, y * sp + p[2] * cp});
    }
  }

  // A little perspective; the unit cube's corners stay inside the view.
  const double scale = std::min(width(), height()) * 0.5 / 0.95;
  const QPointF centre(width() / 2.0, height() / 2.0 + 6);
  constexpr double kDistance = 3.0;
  std::vector<QPointF> screen;
  screen.reserve(turned.size());
  for (const Turned3& t : turned) {
    // Nearer points spread out: y = -0.5 gives 3 / 2.5 = 1.2, y = 0.5 gives 3 / 3.5, about 0.86.
    const double f = kDistance / (kDistance + t.y);
    screen.emplace_back(centre.x() + t.x * f * scale, centre.y() - t.z * f * scale);
  }

  // Two triangles per quad; seen from either side, lit from the upper left.
  std::vector<Triangle> triangles;
  const double light[3] = {-0.4, -0.75, 0.55};
  auto index = [columns](int i, int k) { return i * columns + k; };
  auto add = [&](int a, int b, int c) {
    const Turned3& pa = turned[static_cast<std::size_t>(a)];
    const Turned3& pb = turned[static_cast<std::size_t>(b)];
    const Turned3& pc = turned[static_cast<std::size_t>(c)];
    const double u[3] = {pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
    const double v[3] = {pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length < 1e-12) return;  // the poles of a sphere fold to a point
    // The absolute value makes the winding of a triangle irrelevant. The light vector is about
    // 1.012 long, so the brightness below runs from 0.25 to about 1.01, and the colour factors, at
    // most 0.86, keep each channel under 1.
    const double lit = std::fabs(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / length;
    triangles.push_back({{a, b, c}, (pa.y + pb.y + pc.y) / 3.0, 0.25 + 0.75 * lit});
  };
  for (int i = 0; i + 1 < rows; ++i) {
    for (int k = 0; k + 1 < columns; ++k) {
      // Both triangles share the diagonal. With 3 columns the first quad gives 0, 1, 4 and 0, 4,
      // 3.
      add(index(i, k), index(i, k + 1), index(i + 1, k + 1));
      add(index(i, k), index(i + 1, k + 1), index(i + 1, k));
    }
  }
  // There is no depth buffer: nearer triangles hide farther ones by being painted later.
  std::sort(triangles.begin(), triangles.end(),
            [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });

  const bool fewPoints = rows * columns <= 400;
  for (const Triangle& t : triangles) {
    const QColor fill =
        QColor::fromRgbF(static_cast<float>(0.62 * t.light), static_cast<float>(0.72 * t.light),
                         static_cast<float>(0.86 * t.light));
    // Edges show the mesh where it is coarse; fine meshes get their own fill.
    painter.setPen(fewPoints ? QPen(fill.darker(150), 0.8) : QPen(fill, 0.6));
    painter.setBrush(fill);
    const QPointF corners[3] = {screen[static_cast<std::size_t>(t.corners[0])],
                                screen[static_cast<std::size_t>(t.corners[1])],
                                screen[static_cast<std::size_t>(t.corners[2])]};
    painter.drawPolygon(corners, 3);
  }
}

}  // namespace zorel::ui
