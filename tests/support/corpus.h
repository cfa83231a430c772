#pragma once

#include <string>
#include <vector>

namespace zorel::testing {

// The shared conformance images' folder, or empty when it is not there.
std::string TestdataDir();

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
