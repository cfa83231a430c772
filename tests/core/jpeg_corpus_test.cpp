/*
 * Runs the shared corpus check over the corpus named "jpeg".
 */
#include <gtest/gtest.h>

#include "support/corpus.h"

namespace zorel {
namespace {

TEST(JpegCorpus, MatchesExpectedTable) {
  zorel::testing::CheckCorpus("jpeg");
}

}  // namespace
}  // namespace zorel
