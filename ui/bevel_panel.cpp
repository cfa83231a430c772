/*
 * Draws two one-pixel shade panels, the second inset by a pixel so that the first stays visible.
 */
#include "ui/bevel_panel.h"

#include <qdrawutil.h>
#include <QPainter>

namespace zorel::ui {

void BevelPanel::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  const QRect outer = rect();
  qDrawShadePanel(&painter, outer, palette(), true, 1);
  qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
}

}  // namespace zorel::ui
