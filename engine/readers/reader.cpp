/*
 * Collects the findings' report lines in their given order, leaving out findings with nothing to
 * say.
 */
#include "engine/readers/reader.h"

namespace zorel {

std::vector<std::string> ReaderReportLines(const std::vector<ReaderFinding>& findings) {
  std::vector<std::string> lines;
  for (const ReaderFinding& finding : findings) {
    if (!finding.line.empty()) lines.push_back(finding.line);
  }
  return lines;
}

}  // namespace zorel
