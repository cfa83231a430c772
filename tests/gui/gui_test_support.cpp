/*
 * Stands in for the user, the desktop and the disk in GUI tests. While a FakeDialogs lives, the
 * program's dialogs go to it: it records what was asked and takes replies from the front of queues
 * the test filled beforehand, and an empty queue acts as a refusal or a cancel. TestHome redirects
 * the home and settings paths and resets the preferences that Prefs() shares between callers. The
 * free functions send drops, read and click the main window's panel, and make sample images and
 * fonts.
 */
#include "gui_test_support.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QTextDocumentFragment>

#include "app/main_window.h"
#include "engine/product/mask.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/ui_font.h"

namespace zorel::test {

// Installs itself for the whole program. The destructor installs null, not whatever was there
// before, so keep just one alive at a time.
FakeDialogs::FakeDialogs() {
  ui::SetCurrentDialogs(this);
}

FakeDialogs::~FakeDialogs() {
  ui::SetCurrentDialogs(nullptr);
}

void FakeDialogs::ShowError(QWidget* parent, const QString& text) {
  (void)parent;
  // Errors go only to this list. Warnings, questions and reports are also added to "shown", which
  // keeps their relative order.
  errors.append(text);
}

void FakeDialogs::ShowWarning(QWidget* parent, const QString& text) {
  (void)parent;
  warnings.append(text);
  shown.append("warning: " + text);
}

// The return value is the state of the tick box, unticked when no answer is queued. The text is
// recorded as an ordinary warning.
bool FakeDialogs::ShowRenameWarning(QWidget* parent, const QString& text) {
  ShowWarning(parent, text);
  if (renameAnswers.empty()) return false;
  const bool ticked = renameAnswers.front();
  renameAnswers.pop_front();
  return ticked;
}

bool FakeDialogs::Confirm(QWidget* parent, const QString& text, const QString& action) {
  (void)parent;
  (void)action;
  questions.append(text);
  shown.append("question: " + text);
  // Runs after the question is recorded and before an answer is taken, so the callback can inspect
  // the program or still queue the reply.
  if (onQuestion) onQuestion();
  if (confirmAnswers.empty()) return false;
  const bool yes = confirmAnswers.front();
  confirmAnswers.pop_front();
  return yes;
}

bool FakeDialogs::ShowReport(QWidget* parent, const ui::BatchReportText& report) {
  (void)parent;
  reports.append(QStringList{report.summary} + report.lines);
  reportWarnings.append(report.warnings);
  reportAlreadyProducts.append(report.alreadyProducts);
  reportReaders.append(report.readers);
  reportNotes.append(report.notes);
  reportDamaged.append(report.damaged);
  reportRenames.append(report.renames);
  reportMended.append(report.mended);
  reportRemedies.append(report.remedy);
  reportUploads.append(report.upload);
  shown.append("report: " + report.summary);
  if (onReport) onReport();
  if (remedyAnswers.empty()) return false;
  const bool chosen = remedyAnswers.front();
  remedyAnswers.pop_front();
  // A remedy can be chosen only if the report offers one. With true queued and an empty remedy the
  // result is false, and the queued answer is used up all the same.
  return chosen && !report.remedy.isEmpty();
}

QStringList FakeDialogs::OpenFiles(QWidget* parent, const QStringList& filters) {
  (void)parent;
  filtersAsked.append(filters);
  // An empty list is what the caller sees when the user cancels.
  if (openFilesAnswers.empty()) return {};
  QStringList answer = openFilesAnswers.front();
  openFilesAnswers.pop_front();
  return answer;
}

QString FakeDialogs::OpenFile(QWidget* parent, const QStringList& filters) {
  (void)parent;
  filtersAsked.append(filters);
  if (openFileAnswers.empty()) return {};
  QString answer = openFileAnswers.front();
  openFileAnswers.pop_front();
  return answer;
}

QString FakeDialogs::PickFolder(QWidget* parent, const QString& prompt, const QString& start) {
  (void)parent;
  folderPrompts.append(prompt);
  folderStarts.append(start);
  if (pickFolderAnswers.empty()) return {};
  QString answer = pickFolderAnswers.front();
  pickFolderAnswers.pop_front();
  return answer;
}

// Runs no event loop, so a test never hangs here. The dialog is really shown while onModal works
// on it, and the callback's return value is the result, not dialog->result(). Without a callback
// the dialog counts as rejected.
int FakeDialogs::ShowModal(QDialog* dialog) {
  ++modalCount;
  // Clears a result left from an earlier showing of the same dialog.
  dialog->setResult(QDialog::Rejected);
  dialog->show();
  const int result = onModal ? onModal(dialog) : QDialog::Rejected;
  dialog->hide();
  return result;
}

bool FakeDialogs::OpenUrl(const QUrl& url) {
  urlsOpened.append(url);
  return urlsOpen;
}

TestHome::TestHome() {
  const QByteArray home = dir_.path().toUtf8();
  qputenv("HOME", home);
  // The XDG variables take precedence over HOME, so values inherited from the developer's session
  // would lead outside the test directory if only HOME were changed.
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  QDir(dir_.path()).mkpath(QStringLiteral("Desktop"));
  QDir(dir_.path()).mkpath(QStringLiteral("settings"));
  SetSettingsFilePath(SettingsFile().toStdString());
  // A fixed style keeps widget looks and sizes from following the desktop the tests run on.
  QApplication::setStyle(QStringLiteral("Fusion"));
  ResetAll();
}

// Created on first use and shared by all callers. ResetAll() assigns into the same object, so
// references held by others stay valid.
Settings& Prefs() {
  static Settings prefs;
  return prefs;
}

// The mask and the plan are worked out anew from Prefs() at each call, so set the preferences
// first.
BatchPlan PrefsPlan() {
  return PlanFromSettings(Prefs(), std::make_shared<const ProtectionMask>(MaskOf(Prefs())));
}

void ResetAll() {
  Prefs() = Settings{};
}

// True only if both the enter and the drop were accepted. The enter must come first, because Qt
// offers it to the widget and then its parents, and delivers the drop to the one that took it.
// sendEvent() returns after handling, so the mime data may live on the stack.
bool DropFiles(QWidget* widget, const QStringList& paths, QPoint at) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data.setUrls(urls);
  const QPointF point(at);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

namespace {

// The panel's labels in the order they are laid out, the hidden ones left out.
QList<QLabel*> PanelLabels(TMainFrm& window) {
  QList<QLabel*> labels;
  QWidget* panel = window.findChild<QWidget*>(QStringLiteral("Panel1"));
  if (panel == nullptr || panel->layout() == nullptr) return labels;
  for (int i = 0; i < panel->layout()->count(); ++i) {
    auto* label = qobject_cast<QLabel*>(panel->layout()->itemAt(i)->widget());
    // Spacers have no widget and drop out through the null cast. isHidden() looks at the label's
    // own state, so labels still count when the window has not been shown.
    if (label != nullptr && !label->isHidden()) labels.append(label);
  }
  return labels;
}

}  // namespace

QString PanelText(TMainFrm& window) {
  QStringList lines;
  for (QLabel* label : PanelLabels(window)) {
    // Only labels set to Qt::RichText are converted. One left on Qt::AutoText comes back with its
    // raw text, tags included.
    lines.append(label->textFormat() == Qt::RichText
                     ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                     : label->text());
  }
  return lines.join(u'\n');
}

bool FollowPanelLink(TMainFrm& window, const QString& href) {
  for (QLabel* label : PanelLabels(window)) {
    // The href must match the label's markup character for character, in double quotes. The first
    // label that has it gets the signal a real click would send.
    if (label->text().contains("href=\"" + href + "\"")) {
      emit label->linkActivated(href);
      return true;
    }
  }
  return false;
}

// The header always gives the full height, so a smaller "rows" makes a file that is cut short: 0
// writes the header alone, and a negative value writes every row. Returns an empty string if the
// file cannot be opened or written.
QString WriteTga(const QString& path, const QImage& image, int rows) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QByteArray bytes(18, '\0');
  bytes[2] = 2;  // uncompressed true colour
  // Sizes are stored low byte first in two bytes, so a width of 300 (0x012C) becomes 0x2C, 0x01.
  // Sides above 65535 do not fit.
  bytes[12] = static_cast<char>(rgb.width() & 0xFF);
  bytes[13] = static_cast<char>(rgb.width() >> 8);
  bytes[14] = static_cast<char>(rgb.height() & 0xFF);
  bytes[15] = static_cast<char>(rgb.height() >> 8);
  bytes[16] = 24;
  bytes[17] = 0x20;  // first row at the top
  const int written = rows < 0 ? rgb.height() : std::min(rows, rgb.height());
  for (int y = 0; y < written; ++y) {
    // Fetched row by row because QImage pads scan lines to four bytes: 5 pixels take 15 bytes but
    // occupy 16.
    const uchar* row = rgb.constScanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      const uchar* p = row + 3 * x;
      // TGA wants blue, green, red, the reverse of the RGB888 order in memory.
      bytes.append(static_cast<char>(p[2])).append(static_cast<char>(p[1]));
      bytes.append(static_cast<char>(p[0]));
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// Red grows from left to right and green from top to bottom, each from 0 to 255, so pixels differ
// by position. With side 5, x = 1 gives 255 / 4 = 63. The side must be at least 2, or the division
// is by zero.
QImage SculptImage(int side) {
  QImage image(side, side, QImage::Format_RGB888);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      image.setPixel(x, y, qRgb(x * 255 / (side - 1), y * 255 / (side - 1), 128));
    }
  }
  return image;
}

QStringList TestFontFamilies() {
  QStringList families = ui::UiFontFamilies();
  // The variable only has to exist; even an empty value counts as set.
  if (qEnvironmentVariableIsSet("ZOREL_TEST_WITHOUT_TAHOMA")) {
    families.removeAll(QStringLiteral("Tahoma"));
  }
  return families;
}

void UseTestFonts() {
  // Without the variable the application font is left as it is.
  if (qEnvironmentVariableIsSet("ZOREL_TEST_WITHOUT_TAHOMA")) {
    ui::UseUiFont(ui::ChooseUiFont(TestFontFamilies()));
  }
}

}  // namespace zorel::test
