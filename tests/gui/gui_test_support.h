#pragma once

#include <deque>
#include <functional>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "engine/options.h"
#include "files/batch.h"
#include "settings/settings.h"
#include "ui/dialogs.h"

class QWidget;

namespace zorel {
class TMainFrm;
}

namespace zorel::test {

// The settings a test gives the windows: stored (SaveSettings) for a main
// window to load, or handed to a dialog. ResetAll puts back the defaults.
Settings& Prefs();
// The plan a batch started with Prefs() would take, its mask made now.
BatchPlan PrefsPlan();

// The stored number of option `name` ("size", "method", "keepLod") in
// `settings`, read and set through its row.
inline std::int32_t StoredOption(const char* name, const Settings& settings = Prefs()) {
  return FindOption(name)->get(settings.options);
}
inline void StoreOption(const char* name, std::int32_t value, Settings& settings = Prefs()) {
  FindOption(name)->set(settings.options, value);
}

// Answers every box and picker from queues and records what was asked.
class FakeDialogs : public ui::Dialogs {
 public:
  FakeDialogs();
  ~FakeDialogs() override;

  void ShowError(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  bool ShowRenameWarning(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text, const QString& action) override;
  bool ShowReport(QWidget* parent, const ui::BatchReportText& report) override;
  QStringList OpenFiles(QWidget* parent, const QStringList& filters) override;
  QString OpenFile(QWidget* parent, const QStringList& filters) override;
  QString PickFolder(QWidget* parent, const QString& prompt, const QString& start) override;
  int ShowModal(QDialog* dialog) override;
  bool OpenUrl(const QUrl& url) override;

  // Answers, taken front first; an empty queue answers "cancelled".
  std::deque<QStringList> openFilesAnswers;
  std::deque<QString> openFileAnswers;
  std::deque<QString> pickFolderAnswers;
  // Acts on a modal dialog while it is up; its result is the dialog's code.
  // Unset: the dialog is cancelled.
  std::function<int(QDialog*)> onModal;
  // Whether each report's remedy is chosen, front first; an empty queue
  // answers OK. `onReport` runs while a report is up.
  std::deque<bool> remedyAnswers;
  std::function<void()> onReport;
  // Whether each rename warning's check box is ticked; an empty queue: not.
  std::deque<bool> renameAnswers;
  // Each question's answer; an empty queue answers Cancel. `onQuestion`
  // runs while the question is up.
  std::deque<bool> confirmAnswers;
  std::function<void()> onQuestion;
  // Whether the desktop opens an address.
  bool urlsOpen = true;

  QStringList errors;
  // The rename warnings among them.
  QStringList warnings;
  QStringList questions;
  // Each report: its summary, then its lines; its warnings; its readers'
  // entries and its remedy (empty for none).
  QList<QStringList> reports;
  QList<QStringList> reportWarnings;
  QList<QStringList> reportAlreadyProducts;
  QList<QStringList> reportReaders;
  QList<QStringList> reportNotes;
  QList<QStringList> reportDamaged;
  QList<QStringList> reportRenames;
  QList<QStringList> reportMended;
  QStringList reportRemedies;
  QStringList reportUploads;  // each report's line on uploading its products
  // Everything shown, in order: "warning: ...", "question: ...",
  // "report: <summary>".
  QStringList shown;
  QList<QStringList> filtersAsked;
  QStringList folderPrompts;
  QStringList folderStarts;
  QList<QUrl> urlsOpened;
  int modalCount = 0;
};

// A home of its own for each test program: HOME and the XDG folders point into
// a temporary folder, the settings file lives there, and the settings start
// from their defaults.
class TestHome {
 public:
  TestHome();
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString SettingsFile() const { return Path(QStringLiteral("settings/zorel.ini")); }

 private:
  QTemporaryDir dir_;
};

// Puts Prefs() back to the defaults.
void ResetAll();

// A drag over `widget` followed by a drop of `paths` at `at` (client
// coordinates), sent as the window system would; true when the drop was taken.
bool DropFiles(QWidget* widget, const QStringList& paths, QPoint at = QPoint(10, 10));

// What the main window's panel shows: its caption and each line under it, as
// plain text, one per line.
QString PanelText(TMainFrm& window);
// Follows the panel's link to `href` as a click would; false when there is
// none.
bool FollowPanelLink(TMainFrm& window, const QString& href);

// `image` as an uncompressed 24-bit TGA, rows top-down; returns the path.
// With `rows`, the file ends after that many rows: a damaged map.
QString WriteTga(const QString& path, const QImage& image, int rows = -1);
// A smooth square sculpt map.
QImage SculptImage(int side = 64);

// The faces the windows may take in this run: the font rule's list, less
// Tahoma when ZOREL_TEST_WITHOUT_TAHOMA is set, as on a desktop that skipped
// fonts-wine (where it is installed, the program loads Wine's Tahoma itself).
QStringList TestFontFamilies();
// The windows' font as the program would choose it from TestFontFamilies().
void UseTestFonts();

}  // namespace zorel::test

// QTEST_MAIN with the run's font set chosen before any window is made.
#define ZOREL_GUI_TEST_MAIN(TestObject)      \
  int main(int argc, char** argv) {          \
    QApplication app(argc, argv);            \
    app.setAttribute(Qt::AA_Use96Dpi, true); \
    zorel::test::UseTestFonts();             \
    TestObject tc;                           \
    QTEST_SET_MAIN_SOURCE_PATH               \
    return QTest::qExec(&tc, argc, argv);    \
  }
