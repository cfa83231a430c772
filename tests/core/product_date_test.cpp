#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/convert.h"
#include "engine/product/product_mark.h"
#include "support/plain_tga.h"

namespace zorel {
namespace {

using testing::PlainTga;
using testing::SmoothMap;

std::vector<std::uint8_t> ProductOn(const std::vector<std::uint8_t>& map, const TgaDate& date,
                                    int size) {
  Conversion conversion;
  conversion.options = Options::Make(size, 0);
  conversion.stamp = std::make_shared<ProtectionMask>(MakeStamp(conversion.options, "", {}));
  Result result = Convert(Input("map.tga", map), conversion, nullptr, date);
  EXPECT_TRUE(result.Converted()) << result.reason;
  return result.tga;
}

// Two products of one map written at different moments differ in the date
// bytes alone, and in every one of them.
TEST(ProductDateField, HoldsAllThatTwoDatesChange) {
  const std::vector<std::uint8_t> map = PlainTga(SmoothMap(64, 64));
  for (const int size : {0, 1, 2}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> one = ProductOn(map, TgaDate{2024, 1, 2, 3, 4, 5}, size);
    const std::vector<std::uint8_t> two = ProductOn(map, TgaDate{2025, 12, 31, 23, 59, 58}, size);
    ASSERT_EQ(one.size(), two.size());
    const std::optional<ByteRange> date = ProductDateField(one);
    ASSERT_TRUE(date.has_value());
    ASSERT_LE(date->offset + date->size, one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
      const bool inDate = i >= date->offset && i < date->offset + date->size;
      // Each field's low byte differs between the two dates.
      if (inDate && (i - date->offset) % 2 == 0) {
        EXPECT_NE(one[i], two[i]) << i;
      } else if (!inDate) {
        EXPECT_EQ(one[i], two[i]) << i;
      }
    }
  }
}

// Anything but a whole product of ours has no date to set aside.
TEST(ProductDateField, NoneOutsideAProduct) {
  const std::vector<std::uint8_t> product = ProductOn(PlainTga(SmoothMap(64, 64)), TgaDate{}, 1);
  std::vector<std::uint8_t> otherAuthor = product;
  const std::optional<ByteRange> date = ProductDateField(product);
  ASSERT_TRUE(date.has_value());
  otherAuthor[date->offset - 367 + 2] ^= 1;  // the author's first letter
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a map", PlainTga(SmoothMap(8, 8))},
      {"another author", otherAuthor},
      {"cut short", std::vector<std::uint8_t>(product.begin(), product.end() - 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ProductDateField(c.bytes).has_value()) << c.what;
  // Every prefix: a range inside the bytes or none.
  for (std::size_t n = 0; n <= product.size(); ++n) {
    const std::span<const std::uint8_t> prefix(product.data(), n);
    const std::optional<ByteRange> found = ProductDateField(prefix);
    if (found) {
      EXPECT_LE(found->offset + found->size, n);
    }
  }
}

}  // namespace
}  // namespace zorel
