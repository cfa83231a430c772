#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace zorel {
struct Settings;
}

namespace zorel::ui {

// What the settings in force name but is not there, so that a batch falls
// back: the stamp picture (the built-in stamp is used instead) and the
// chosen output folder (each product goes beside its map instead).
struct Fallbacks {
  QString stamp;   // the missing stamp picture; empty when there is none
  QString folder;  // the missing output folder, as stored; empty when none
  bool folderMissing = false;

  bool Any() const { return !stamp.isEmpty() || folderMissing; }
};

// The fallbacks of `settings`, as a batch started now would meet them.
Fallbacks FallbacksNow(const Settings& settings);

// One line for each, before the batch ("... will be used") or after it
// ("... was used"). With a font, a path wider than `pathWidth` pixels in it
// is shortened in the middle, so that it fits a line of its own.
enum class Tense { kComing, kDone };
QStringList FallbackLines(const Fallbacks& fallbacks, Tense tense, const QFont* font = nullptr,
                          int pathWidth = 0);

}  // namespace zorel::ui
