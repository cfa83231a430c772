/*
 * Runs the shared corpus check on the "bmp" set.
 */
#include <gtest/gtest.h>

#include "support/corpus.h"

namespace zorel {
namespace {

TEST(BmpCorpus, MatchesExpectedTable) {
  zorel::testing::CheckCorpus("bmp");
}

}  // namespace
}  // namespace zorel
