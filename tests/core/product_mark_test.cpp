// What makes a file one of our products, and which of its bytes are the day
// it was written: the second run's "up to date" rests on both.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/product/product_mark.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

using testing::ConversionFor;

std::vector<std::uint8_t> ProductOf(const Raster& map, const TgaDate& date) {
  const auto mask = std::make_shared<const ProtectionMask>(
      testing::BuiltInMask(OutputSize::kTwoPerStep, Protection::kAlphaBlend));
  const Conversion conversion =
      ConversionFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend, mask);
  const std::vector<std::uint8_t> input = testing::PlainTga(map);
  const Result result = Convert(Input("m.tga", input), conversion, nullptr, date);
  EXPECT_TRUE(result.Converted()) << result.reason;
  return result.tga;
}

constexpr TgaDate kDay{2024, 5, 17, 0, 0, 0};
// Every field differs from kDay's in both of its bytes.
constexpr TgaDate kOtherDay{2999, 0x1ff, 0x2ff, 0x3ff, 0x4ff, 0x5ff};

// The date field is exactly where two products of different days differ.
TEST(ProductMark, TheDateFieldIsWhereDaysDiffer) {
  const Raster map = testing::SmoothMap(64, 64);
  const std::vector<std::uint8_t> a = ProductOf(map, kDay);
  const std::vector<std::uint8_t> b = ProductOf(map, kOtherDay);
  ASSERT_EQ(a.size(), b.size());
  const std::optional<ByteRange> field = ProductDateField(a);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->size, 12u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool inField = i >= field->offset && i < field->offset + field->size;
    EXPECT_EQ(a[i] != b[i], inField) << i;
  }
  EXPECT_TRUE(SameProduct(a, b));
}

TEST(ProductMark, SameProductOnlyTheDateAside) {
  const Raster map = testing::SmoothMap(64, 64);
  const std::vector<std::uint8_t> product = ProductOf(map, kDay);
  const std::size_t date = ProductDateField(product)->offset;
  const auto changed = [&](std::size_t at) {
    std::vector<std::uint8_t> bytes = product;
    bytes[at] ^= 1;
    return bytes;
  };
  std::vector<std::uint8_t> longer = product;
  longer.insert(longer.begin() + 18, 0);
  const std::vector<std::uint8_t> plain = testing::PlainTga(map);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> other;
    bool same;
  } cases[] = {
      {"itself", product, true},
      {"its date", changed(date + 11), true},
      {"a pixel", changed(18 + 40), false},
      {"its image name", changed(date + 12), false},
      {"the byte before its date", changed(date - 1), false},
      {"one byte longer", longer, false},
      {"not a product", plain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameProduct(product, c.other), c.same);
    EXPECT_EQ(SameProduct(c.other, product), c.same);
  }
  // Files that are not ours are the same only when every byte is.
  EXPECT_FALSE(ProductDateField(plain));
  EXPECT_TRUE(SameProduct(plain, plain));
  std::vector<std::uint8_t> otherPlain = plain;
  otherPlain.back() ^= 1;
  EXPECT_FALSE(SameProduct(plain, otherPlain));
  // A product cut short has no date field to set aside.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{26}, std::size_t{500}}) {
    SCOPED_TRACE(cut);
    const std::vector<std::uint8_t> shorter(product.begin(), product.end() - cut);
    EXPECT_FALSE(ProductDateField(shorter));
  }
}

// Asked to, a conversion leaves a product of ours alone and says why.
TEST(ProductMark, AProductIsNotProtectedAgainWhenAsked) {
  const std::vector<std::uint8_t> product = ProductOf(testing::SmoothMap(64, 64), kDay);
  const auto mask = std::make_shared<const ProtectionMask>(
      testing::BuiltInMask(OutputSize::kTwoPerStep, Protection::kAlphaBlend));
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    Conversion conversion = ConversionFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend, mask);
    conversion.skipOwnProducts = skip;
    const Result result = Convert(Input("m_Protected.tga", product), conversion);
    EXPECT_TRUE(result.isOwnProduct);
    EXPECT_EQ(result.Converted(), !skip);
    EXPECT_EQ(result.reason, skip ? kAlreadyProduct : "");
    EXPECT_EQ(result.tga.empty(), skip);
  }
}

}  // namespace
}  // namespace zorel
