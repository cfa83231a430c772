#pragma once

#include <QWidget>

namespace zorel::ui {

// A panel framed by a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zorel::ui
