#pragma once

#include <string>
#include <vector>

namespace zorel::testing {

// The shared conformance images' folder, or empty when it is not there.
std::string TestdataDir();

// Whether a test that needs the shared data must fail rather than skip
// without it: the shared folder is there and $CI or $ZOREL_REQUIRE_TESTDATA
// is set (scripts/run-tests.sh sets it), so a skip would hide a broken path.
bool TestdataRequired();

// Skips the calling test for want of `what` from the shared data, or fails it
// when TestdataRequired(). Call it as `return MissingTestdata(...);`.
void MissingTestdata(const std::string& what);

struct CorpusRow {
  std::string format;   // tga, bmp, png, jpeg
  std::string file;     // relative to TestdataDir()
  std::string outcome;  // ok, rejected, error
  int width = 0;
  int height = 0;
  std::string md5;
  std::string notes;
};

// The rows of expected.tsv for one format; empty when the data is absent.
std::vector<CorpusRow> CorpusRows(const std::string& format);

// Loads every row of `format` and checks outcome, size and MD5 of the RGB
// bytes; reports each mismatch as a test failure naming the file.
void CheckCorpus(const std::string& format);

}  // namespace zorel::testing
