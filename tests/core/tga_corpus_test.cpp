/*
 * Runs the shared corpus check on the set named "tga".
 */
#include <gtest/gtest.h>

#include "support/corpus.h"

namespace zorel {
namespace {

TEST(TgaCorpus, MatchesExpectedTable) {
  zorel::testing::CheckCorpus("tga");
}

}  // namespace
}  // namespace zorel
