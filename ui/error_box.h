#pragma once

#include <QString>

class QWidget;

namespace zorel::ui {

// The caption of the standard error box.
QString ApplicationTitle();

// The error box's text: the message with a full stop appended unless its last
// character has a code of 46 (".") or less.
QString ErrorBoxText(const QString& message);

// Shows the exception in flight in the standard error box; call it only
// inside a catch block. Never throws.
void ShowCurrentException(QWidget* parent) noexcept;

// Runs an event handler; whatever it throws ends the handler and reaches the
// standard error box, and the program goes on. Nothing may escape into Qt's
// event loop.
template <typename Handler>
void RunHandler(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowCurrentException(parent);
  }
}

}  // namespace zorel::ui
