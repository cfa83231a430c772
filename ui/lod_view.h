#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "engine/pixels/raster.h"
#include "engine/readers/lod_surface.h"

namespace zorel::ui {

// A sculpt map's surface as the viewer builds it at one LOD and stitch type,
// or as OpenSim's physics mesher builds it, drawn with the painter
// (flat-shaded triangles, farthest first) so that it needs no graphics
// driver. Dragging with the mouse turns it.
class TLodView : public QWidget {
  Q_OBJECT

 public:
  // For SetMesh: the physics mesher's surface instead of a LOD's.
  static constexpr int kPhysics = 0;

  explicit TLodView(const QString& caption, QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  void SetPicture(const Raster& picture);
  // `lod` 1 to 4, or kPhysics.
  void SetMesh(StitchType type, int lod);
  // Turn about the vertical axis and tilt towards the onlooker, in radians.
  void SetTurn(double yaw, double pitch);
  double Yaw() const { return yaw_; }
  double Pitch() const { return pitch_; }
  const LodSurface& Surface() const { return surface_; }

  QSize sizeHint() const override { return {260, 260}; }

 signals:
  // Turned by the mouse.
  void Turned(double yaw, double pitch);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Rebuild();

  QString caption_;
  Raster picture_;
  StitchType type_ = StitchType::kSphere;
  int lod_ = 1;
  LodSurface surface_;
  double yaw_ = 0.6;
  double pitch_ = 0.45;
  QPoint lastPos_;
};

}  // namespace zorel::ui
