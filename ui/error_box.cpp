#include "ui/error_box.h"

#include <exception>

#include "ui/dialogs.h"

namespace zorel::ui {

QString ApplicationTitle() {
  return QStringLiteral("ZOREL -Brisvane-");
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void ShowCurrentException(QWidget* parent) noexcept {
  QString text;
  try {
    throw;
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown error");
  }
  try {
    CurrentDialogs().ShowError(parent, ErrorBoxText(text));
  } catch (...) {
    // The box itself failed (out of memory): there is nobody left to tell.
  }
}

}  // namespace zorel::ui
