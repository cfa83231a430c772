/*
 * Runs the shared CheckCorpus helper on the corpus named png.
 */
#include <gtest/gtest.h>

#include "support/corpus.h"

namespace zorel {
namespace {

TEST(PngCorpus, MatchesExpectedTable) {
  zorel::testing::CheckCorpus("png");
}

}  // namespace
}  // namespace zorel
