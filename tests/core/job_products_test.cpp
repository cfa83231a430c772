/*
 * Converts recorded inputs and compares each product with the size and MD5 noted in a table. A row
 * gives the input, stamp, output size and method; these become Settings, then a plan, then one
 * product in a fresh scratch folder. The date inside the product is zeroed before hashing, so the
 * result holds on any day.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/job.h"
#include "files/stamp_file.h"
#include "settings/settings_plan.h"
#include "support/corpus.h"
#include "support/md5.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

struct ProductRow {
  std::string input, stamp, md5;
  int size = 0, method = 0;
  std::size_t bytes = 0;
};

// Cells are split at white space, so none may contain a blank. A line that does not yield all six
// is left out, and a table that cannot be opened gives no rows.
std::vector<ProductRow> ProductRows(const std::string& table) {
  std::vector<ProductRow> rows;
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    ProductRow r;
    if (cells >> r.input >> r.size >> r.method >> r.stamp >> r.bytes >> r.md5) rows.push_back(r);
  }
  return rows;
}

// A skipped input fails the test at once with its reason.
struct QuietHost : JobHost {
  void RenameWarning(const std::string&) override {}
  void Skipped(const std::string& input, const std::string& reason) override {
    ADD_FAILURE() << input << ": " << reason;
  }
};

// MD5 of the product with its date (month, day, year) zeroed.
std::string Md5WithoutDate(std::vector<std::uint8_t> bytes) {
  // A TGA ends in a 26-byte footer, and its extension area takes 495 bytes, so 521 is the least
  // that can hold both.
  if (bytes.size() < 26 + 495) return "too short";
  const std::size_t footer = bytes.size() - 26;
  // The footer begins with the extension area's offset, low byte first.
  const std::size_t e = std::size_t{bytes[footer]} | std::size_t{bytes[footer + 1]} << 8 |
                        std::size_t{bytes[footer + 2]} << 16 | std::size_t{bytes[footer + 3]} << 24;
  if (e + 373 > bytes.size()) return "bad extension offset";
  // The date is three 16-bit numbers at 367 to 372 of the area. The time of day after it stays in
  // the hash and must therefore not vary between runs.
  for (std::size_t i = e + 367; i < e + 373; ++i) bytes[i] = 0;
  return testing::Md5Hex(bytes);
}

TEST(ConversionProducts, MatchTheRecordedProducts) {
  const std::string data = ZOREL_TESTDATA;
  const std::string table = data + "/sculpts/expected-products.tsv";
  if (!std::filesystem::is_regular_file(table)) return testing::MissingTestdata("no " + table);
  const std::vector<ProductRow> rows = ProductRows(table);
  ASSERT_FALSE(rows.empty());
  for (const ProductRow& r : rows) {
    SCOPED_TRACE(r.input + " size " + std::to_string(r.size) + " method " +
                 std::to_string(r.method));
    ScratchDir out;
    Settings settings;
    settings.options = Options::Make(r.size, r.method);
    settings.AlphaImage = data + "/" + r.stamp;
    settings.SaveType = 2;
    settings.SaveFolder = out.Path();
    const auto stamp =
        std::make_shared<const ProtectionMask>(MakeMask(settings.options, settings.AlphaImage));
    QuietHost host;
    ExecuteOne(data + "/" + r.input, PlanFromSettings(settings, stamp), host);
    const std::string name = std::filesystem::path(r.input).stem().string() + "_Protected.tga";
    const std::vector<std::uint8_t> bytes = testing::ReadWholeFile(out / name);
    EXPECT_EQ(bytes.size(), r.bytes);
    EXPECT_EQ(Md5WithoutDate(bytes), r.md5);
  }
}

}  // namespace
}  // namespace zorel
