#include "engine/options.h"

#include <gtest/gtest.h>

#include <string>

namespace zorel {
namespace {

// Every choice of every option set by its word reads back as that word.
TEST(Options, EveryWordReadsBack) {
  for (const OptionInfo& info : OptionTable()) {
    for (const Choice& choice : info.choices) {
      SCOPED_TRACE(info.name + " " + choice.word);
      Options options;
      std::string error;
      ASSERT_TRUE(SetOption(options, info.name, choice.word, error)) << error;
      EXPECT_EQ(WordOf(options, info.name), choice.word);
    }
  }
  EXPECT_EQ(WordOf(Options{}, "colour"), "");
}

}  // namespace
}  // namespace zorel
