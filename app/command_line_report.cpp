/*
 * Writes a batch's outcome to standard error a line at a time, each starting with the program's
 * name; a list that is empty prints nothing.
 */
#include "app/command_line_report.h"

#include <cstdio>

#include "engine/options.h"
#include "engine/readers/verdict.h"

namespace zorel {

namespace {

void WriteLines(const char* prefix, const QStringList& lines) {
  for (const QString& line : lines) {
    // The text goes out in the local encoding; the temporary byte array lives until the call
    // returns, so its pointer holds.
    std::fprintf(stderr, "zorel: %s%s\n", prefix, line.toLocal8Bit().constData());
  }
}

}  // namespace

void WriteCommandLineReport(const BatchOutcome& outcome, bool remedy) {
  WriteLines("warning: ", outcome.warnings);
  WriteLines("warning: already a ZOREL product, protected again: ", outcome.alreadyProducts);
  // Converted, but not cleanly.
  WriteLines("", outcome.damaged);
  WriteLines("", outcome.renames);
  WriteLines("", outcome.mended);
  // A verdict's first line is the warning, the readers' lines under it tell why.
  for (const QString& entry : outcome.readers) {
    const QStringList entryLines = entry.split(u'\n');
    WriteLines("warning: ", entryLines.mid(0, 1));
    // Empty for an entry of one line, which then writes only its warning.
    WriteLines("", entryLines.mid(1));
  }
  if (remedy) {
    std::fprintf(stderr, "zorel: %s: the report's button, or \"%s\" in the setup\n",
                 TheRemedy().action.c_str(), TheRemedy().caption.c_str());
  }
  WriteLines("", outcome.NotConvertedLines());
}

void WriteCommandLineWarning(const std::string& text) {
  // Passed as an argument, so a % in the text is printed as it is.
  std::fprintf(stderr, "zorel: warning: %s\n", text.c_str());
}

void WriteNothingConverted(const std::string& why) {
  std::fprintf(stderr, "zorel: %s: nothing converted\n", why.c_str());
}

}  // namespace zorel
