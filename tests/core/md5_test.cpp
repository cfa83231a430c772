/*
 * Checks Md5Hex against three fixed digests: of no bytes, of a short sentence, and of 1000 bytes,
 * which span many of MD5's 64-byte blocks.
 */
#include "support/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace zorel::testing {
namespace {

std::string Md5Of(const std::string& s) {
  return Md5Hex({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

TEST(Md5, KnownDigests) {
  EXPECT_EQ(Md5Of(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Of("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Md5Of(std::string(1000, 'a')), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

}  // namespace
}  // namespace zorel::testing
