#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace zorel::ui {

// Keeps widgets placed by pixel positions at their distances to the parent's
// edges when the parent is resized.
class Anchors : public QObject {
 public:
  enum Kind {
    kLeft,     // stays where it is
    kRight,    // keeps its distance to the right edge
    kStretch,  // keeps its distances to both side edges
  };

  // `parent` as designed has the size `designSize`.
  Anchors(QWidget* parent, QSize designSize);

  // Places `widget` at `design` (within the parent as designed) and keeps it
  // anchored. The height comes from the widget's size hint when `design` has
  // none.
  void Place(QWidget* widget, QRect design, Kind kind = kLeft);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    QRect design;
    Kind kind;
  };
  void Apply(const Entry& entry) const;

  QWidget* parent_;
  QSize designSize_;
  QVector<Entry> entries_;
};

}  // namespace zorel::ui
