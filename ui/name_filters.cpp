/*
 * Splits the pairs at each bar and takes them two by two; a last name without patterns is dropped.
 */
#include "ui/name_filters.h"

namespace zorel::ui {

QStringList QtNameFilters(const QString& pairs) {
  const QStringList parts = pairs.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    filters.append(parts[i] + QStringLiteral(" (") + patterns + u')');
  }
  return filters;
}

}  // namespace zorel::ui
