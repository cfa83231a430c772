#pragma once

#include <QString>
#include <QStringList>

namespace zorel::ui {

// "Name|*.a;*.b|Other|*.c" as Qt's file dialogs take it:
// {"Name (*.a *.b)", "Other (*.c)"}. Names keep their blanks.
QStringList QtNameFilters(const QString& pairs);

}  // namespace zorel::ui
