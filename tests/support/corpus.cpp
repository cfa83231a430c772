/*
 * Runs the image loaders over a table of sample pictures and compares each result with the outcome
 * its row expects. CheckCorpus() gets the rows of one format from CorpusRows(), which finds the
 * table through TestdataDir(). When there are no rows, MissingTestdata() decides between skipping
 * and failing the test.
 */
#include "support/corpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/formats/image_loader.h"
#include "files/file_loader.h"
#include "support/md5.h"

namespace zorel::testing {

std::string TestdataDir() {
  const std::string dir = ZOREL_TESTDATA;
  std::error_code ec;
  return std::filesystem::is_regular_file(dir + "/expected.tsv", ec) ? dir : std::string();
}

bool TestdataRequired() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // An empty value, "0" and "false" all count as not set, so CI=0 turns the requirement off.
    return value != nullptr && *value != '\0' && std::string(value) != "0" &&
           std::string(value) != "false";
  };
  std::error_code ec;
  // Only the folder is checked here, not expected.tsv: a folder without the table makes
  // TestdataDir() empty, yet still counts as required.
  return (set("CI") || set("ZOREL_REQUIRE_TESTDATA")) &&
         std::filesystem::is_directory(ZOREL_TESTDATA, ec);
}

void MissingTestdata(const std::string& what) {
  if (TestdataRequired()) {
    ADD_FAILURE() << what << ", yet " << ZOREL_TESTDATA
                  << " is there and this run requires the shared data ($CI or "
                     "$ZOREL_REQUIRE_TESTDATA)";
    return;
  }
  // GTEST_SKIP() returns from this function only, so the caller has to return as well.
  GTEST_SKIP() << what;
}

std::vector<CorpusRow> CorpusRows(const std::string& format) {
  std::vector<CorpusRow> rows;
  const std::string dir = TestdataDir();
  if (dir.empty()) return rows;
  std::ifstream in(dir + "/expected.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) f.push_back(cell);
    if (f.size() < 3 || f[0] != format) continue;
    // Cells missing at the end of a row become empty strings, so f[3] to f[6] can be read; an
    // empty width or height stays 0.
    f.resize(7);
    CorpusRow row{f[0], f[1], f[2], 0, 0, f[5], f[6]};
    if (!f[3].empty()) row.width = std::stoi(f[3]);
    if (!f[4].empty()) row.height = std::stoi(f[4]);
    rows.push_back(row);
  }
  return rows;
}

void CheckCorpus(const std::string& format) {
  const std::vector<CorpusRow> rows = CorpusRows(format);
  if (rows.empty()) return MissingTestdata("shared test data not found");
  for (const CorpusRow& row : rows) {
    SCOPED_TRACE(row.file + " (" + row.notes + ")");
    Raster raster;
    const LoadStatus status = LoadPicture(TestdataDir() + "/" + row.file, raster);
    // This load fills the same raster again, so the size and MD5 checks below see its pixels.
    const int result = LoadImageFile(TestdataDir() + "/" + row.file, raster);
    EXPECT_EQ(result, status.raised ? -1 : 0);
    if (row.outcome == "error") {
      EXPECT_EQ(result, -1) << status.detail;
      continue;
    }
    ASSERT_EQ(result, 0) << status.detail;
    // A rejected picture is not an error to the loader: it returns 0 and leaves the raster empty.
    if (row.outcome == "rejected") {
      EXPECT_TRUE(raster.Empty()) << raster.Width() << "x" << raster.Height();
      continue;
    }
    EXPECT_EQ(raster.Width(), row.width) << status.detail;
    EXPECT_EQ(raster.Height(), row.height);
    EXPECT_EQ(Md5Hex(raster.Data()), row.md5);
  }
}

}  // namespace zorel::testing
