/*
 * Builds the one text shown before a batch: the pictures and where their products go when the
 * caller asks for them, then what the settings fall back on, with a blank line between the two
 * parts.
 */
#include "app/batch_question.h"

#include <QDir>

namespace zorel {

namespace {

// Where a product goes.
QString WhereProductsGo(const BatchPlan& plan, const ui::Fallbacks& fallbacks) {
  // The missing folder is tested before the plan's folder is read, so the question does not name a
  // place that is not there.
  if (plan.destination == Destination::kBesideInput || fallbacks.folderMissing) {
    return QStringLiteral("beside its picture");
  }
  const QString folder = QDir::toNativeSeparators(QString::fromStdString(plan.folder));
  return plan.destination == Destination::kDesktop
             ? QStringLiteral("on the desktop (%1)").arg(folder)
             : QStringLiteral("in %1").arg(folder);
}

}  // namespace

QString BatchQuestion(const QStringList& files, const BatchPlan& plan,
                      const ui::Fallbacks& fallbacks, const QStringList& fallbackLines, bool ask) {
  QString question;
  if (ask) {
    question = (files.size() == 1 ? QStringLiteral("Convert this picture?")
                                  : QStringLiteral("Convert these %1 pictures?").arg(files.size()));
    constexpr qsizetype kNamed = 8;
    // With 11 files, 8 are named and the line after them says 3 more.
    for (qsizetype i = 0; i < files.size() && i < kNamed; ++i) {
      question += u'\n' + QDir::toNativeSeparators(files[i]);
    }
    if (files.size() > kNamed)
      question += QStringLiteral("\nand %1 more").arg(files.size() - kNamed);
    question += QStringLiteral("\n\nEach becomes NAME_Protected.tga %1; nothing is overwritten.")
                    .arg(WhereProductsGo(plan, fallbacks));
  }
  if (!fallbackLines.isEmpty()) {
    if (!question.isEmpty()) question += QStringLiteral("\n\n");
    // The full stops are added here: between the lines by the join, after the last one separately.
    question += fallbackLines.join(QStringLiteral(".\n")) + u'.';
  }
  return question;
}

}  // namespace zorel
