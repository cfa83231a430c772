/*
 * Finds out which things named in the settings a batch would have to do without, and words that
 * for the user. FallbacksNow tests the stamp picture and the chosen output folder at the moment of
 * the call; FallbackLines turns its result into no, one or two lines and does not look at the disk
 * again.
 */
#include "ui/fallbacks.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFontMetrics>

#include "files/batch.h"
#include "files/output_file.h"
#include "settings/settings.h"

namespace zorel::ui {

Fallbacks FallbacksNow(const Settings& s) {
  Fallbacks fallbacks;
  // The same tests as the stamp's and the batch's own.
  std::error_code ec;
  // With the error code given, a path that cannot be examined yields false instead of an
  // exception, so it counts as missing, as a directory does.
  if (!s.AlphaImage.empty() && !std::filesystem::is_regular_file(s.AlphaImage, ec)) {
    fallbacks.stamp = QString::fromStdString(s.AlphaImage);
  }
  if (DestinationInRange(s.SaveType) == Destination::kChosenFolder && !IsDirectory(s.SaveFolder)) {
    // The flag is needed beside the path: a chosen folder that was never named leaves `folder`
    // empty and still has to be reported.
    fallbacks.folderMissing = true;
    fallbacks.folder = QString::fromStdString(s.SaveFolder);
  }
  return fallbacks;
}

QStringList FallbackLines(const Fallbacks& fallbacks, Tense tense, const QFont* font,
                          int pathWidth) {
  const bool done = tense == Tense::kDone;
  const auto shown = [&](const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    if (font == nullptr) return native;
    return QFontMetrics(*font).elidedText(native, Qt::ElideMiddle, pathWidth);
  };
  QStringList lines;
  if (!fallbacks.stamp.isEmpty()) {
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    lines.append(QStringLiteral("Stamp: %1 not found, the built-in ZOREL stamp %2")
                     .arg(shown(fallbacks.stamp),
                          done ? QStringLiteral("was used") : QStringLiteral("will be used")));
  }
  if (fallbacks.folderMissing) {
    const QString where =
        fallbacks.folder.isEmpty()
            ? QStringLiteral("No output folder was chosen")
            : QStringLiteral("Output folder %1 not found").arg(shown(fallbacks.folder));
    lines.append(where + (done ? QStringLiteral(": products were written beside their maps")
                               : QStringLiteral(": products will be written beside their maps")));
  }
  return lines;
}

}  // namespace zorel::ui
