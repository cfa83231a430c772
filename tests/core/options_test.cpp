#include "engine/options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// Each row reads and writes its own field and no other: a value set through
// one row leaves every other row's value as it was.
TEST(Options, EachRowOwnsItsField) {
  const std::vector<OptionRow>& table = OptionTable();
  for (const OptionRow& row : table) {
    for (std::int32_t value = 0; value <= row.Last(); ++value) {
      SCOPED_TRACE(row.name + " " + std::to_string(value));
      Options options;
      row.set(options, value);
      EXPECT_EQ(row.get(options), value);
      for (const OptionRow& other : table) {
        if (&other == &row) continue;
        EXPECT_EQ(other.get(options), other.Default()) << other.name;
      }
    }
  }
}

// Names, settings keys and flags are each given once in the table.
TEST(Options, NamesKeysAndFlagsAreUnique) {
  std::set<std::string> seen;
  for (const OptionRow& row : OptionTable()) {
    EXPECT_TRUE(seen.insert("name " + row.name).second) << row.name;
    EXPECT_TRUE(seen.insert("key " + row.settingsKey).second) << row.settingsKey;
    for (const std::vector<std::string>* flags : {&row.flags, &row.offFlags}) {
      for (const std::string& flag : *flags) EXPECT_TRUE(seen.insert(flag).second) << flag;
    }
    EXPECT_FALSE(row.help.empty()) << row.name;
    EXPECT_EQ(row.offFlags.empty(), !row.IsSwitch()) << row.name;
  }
}

// Every combination brought into range, against the rules written out: the
// original size always "Alpha blend", the keep option left as chosen.
TEST(Options, InRangeAppliesTheRules) {
  for (std::int32_t size = -1; size <= 3; ++size) {
    for (std::int32_t method = -1; method <= 2; ++method) {
      for (const bool keep : {false, true}) {
        SCOPED_TRACE(std::to_string(size) + " " + std::to_string(method) + " " +
                     std::to_string(keep));
        const Options options = Options::Make(size, method, keep);
        const std::int32_t wantSize = size < 0 ? 0 : size > 2 ? 2 : size;
        const std::int32_t wantMethod = wantSize == 0 ? 0
                                        : method < 0  ? 0
                                        : method > 1  ? 1
                                                      : method;
        EXPECT_EQ(static_cast<std::int32_t>(options.size), wantSize);
        EXPECT_EQ(static_cast<std::int32_t>(options.method), wantMethod);
        EXPECT_EQ(options.keepLod, keep);
        for (const OptionRow& row : OptionTable()) {
          EXPECT_EQ(IsChoosable(row, options), row.name == "size" || wantSize != 0) << row.name;
        }
        EXPECT_EQ(RemedyHelps(options), !keep && wantSize != 0);
      }
    }
  }
}

}  // namespace
}  // namespace zorel

namespace zorel {
namespace {

// The remedy is declared by one row, a switch; applying it turns that switch
// on and changes nothing else, after which it has nothing left to mend.
TEST(Options, TheRemedyIsItsRowsSwitch) {
  const OptionRow* declared = nullptr;
  for (const OptionRow& row : OptionTable()) {
    if (row.remedy.empty()) continue;
    EXPECT_EQ(declared, nullptr) << "a second remedy: " << row.name;
    declared = &row;
  }
  ASSERT_NE(declared, nullptr);
  EXPECT_TRUE(declared->IsSwitch());
  // The words the report, the setup and zorel-cli show.
  EXPECT_EQ(TheRemedy().action, "Convert again keeping the shape");
  EXPECT_EQ(TheRemedy().caption, "Keep the shape for every reader");
  EXPECT_EQ(TheRemedy().flag, "--keep-shape");
  for (std::int32_t size = 0; size <= 2; ++size) {
    for (std::int32_t method = 0; method <= 1; ++method) {
      for (const bool on : {false, true}) {
        const Options options = Options::Make(size, method, on);
        SCOPED_TRACE(std::to_string(size) + "/" + std::to_string(method) + "/" +
                     std::to_string(on));
        const Options mended = Mended(options);
        for (const OptionRow& row : OptionTable()) {
          EXPECT_EQ(row.get(mended), &row == declared ? 1 : row.get(options)) << row.name;
        }
        EXPECT_FALSE(RemedyHelps(mended));
      }
    }
  }
}

// "Mesh transparent" without keeping the shape is said at the choice, in
// words every front end takes from here, naming the option that mends it.
TEST(CautionedRow, OnlyMeshTransparentWithoutKeep) {
  struct Case {
    std::int32_t size, method;
    bool keep;
    bool cautioned;
  } cases[] = {
      {1, 1, false, true},  {2, 1, false, true},  {1, 1, true, false},
      {1, 0, false, false}, {0, 1, false, false}, {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.method) + (c.keep ? " keep" : ""));
    const OptionRow* row = CautionedRow(Options::Make(c.size, c.method, c.keep));
    ASSERT_EQ(row != nullptr, c.cautioned);
    if (row == nullptr) continue;
    EXPECT_EQ(row->name, "method");
    const std::string shown = CautionText(*row, NamedAs::kCaption);
    EXPECT_EQ(shown.rfind("\"Mesh transparent\" without \"Keep the shape for every reader\": ", 0),
              0u)
        << shown;
    EXPECT_EQ(CautionText(*row, NamedAs::kCommandLine).rfind("mesh without --keep-shape: ", 0), 0u);
    EXPECT_NE(shown.find("far away"), std::string::npos) << shown;
    EXPECT_NE(shown.find("OpenSim"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace zorel
