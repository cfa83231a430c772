/*
 * Remembers each widget's designed rectangle and sets its geometry again whenever the parent is
 * resized. Place records and applies an entry at once; eventFilter reapplies them all.
 */
#include "ui/anchors.h"

#include <QEvent>
#include <QWidget>

namespace zorel::ui {

Anchors::Anchors(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), designSize_(designSize) {
  parent->installEventFilter(this);
}

void Anchors::Place(QWidget* widget, QRect design, Kind kind) {
  if (design.width() <= 0 || design.height() <= 0) {
    const QSize hint = widget->sizeHint();
    if (design.width() <= 0) design.setWidth(hint.width());
    if (design.height() <= 0) design.setHeight(hint.height());
  }
  entries_.append({widget, design, kind});
  Apply(entries_.back());
}

void Anchors::Apply(const Entry& entry) const {
  // The QPointer turns null once the widget is destroyed; its entry stays and is skipped.
  if (entry.widget == nullptr) return;
  // Measured from the design, not the last size, so repeated resizes don't add up: designed 400,
  // now 450, gives 50.
  const int grow = parent_->width() - designSize_.width();
  QRect r = entry.design;
  if (entry.kind == kRight) r.translate(grow, 0);
  if (entry.kind == kStretch) r.setWidth(r.width() + grow);
  entry.widget->setGeometry(r);
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent_ && event->type() == QEvent::Resize) {
    for (const Entry& entry : entries_) Apply(entry);
  }
  return false;
}

}  // namespace zorel::ui
