#include "engine/options.h"

#include <algorithm>

namespace zorel {

namespace {

template <class Enum>
Enum Clamped(std::int32_t value, Enum last) {
  return static_cast<Enum>(std::clamp(value, std::int32_t{0}, static_cast<std::int32_t>(last)));
}

// The index of `word` among the choices, or -1.
int IndexOf(const OptionInfo& info, std::string_view word) {
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (info.choices[i].word == word) return static_cast<int>(i);
  }
  return -1;
}

std::string Words(const OptionInfo& info) {
  std::string words;
  for (const Choice& choice : info.choices) {
    words += (words.empty() ? "" : ", ") + choice.word;
  }
  return words;
}

}  // namespace

Options Options::Make(std::int32_t size, std::int32_t method, bool keepLod) {
  Options options;
  options.size = Clamped(size, OutputSize::kFourPerStep);
  options.method = Clamped(method, Protection::kMeshTransparent);
  if (options.size == OutputSize::kOriginal) options.method = Protection::kAlphaBlend;
  options.keepLod = keepLod;
  return options;
}

Options Options::InRange() const {
  return Make(static_cast<std::int32_t>(size), static_cast<std::int32_t>(method), keepLod);
}

const std::vector<OptionInfo>& OptionTable() {
  // The captions are the setup dialog's; the words are zorel-cli's.
  static const std::vector<OptionInfo> table = {
      {"size", {{"original", "TGA:Original size"}, {"64", "TGA:64x64"}, {"128", "TGA:128x128"}}},
      {"method", {{"alpha", "Alpha blend"}, {"mesh", "Mesh transparent"}}},
      {"keepLod", {{"0", "As designed"}, {"1", "Keep the shape for every reader"}}},
  };
  return table;
}

namespace {

// The one place that ties a row of OptionTable() to its field: the index of
// the field's choice.
int ChoiceIndex(const Options& options, std::size_t row) {
  switch (row) {
    case 0:
      return static_cast<int>(options.size);
    case 1:
      return static_cast<int>(options.method);
    default:
      return options.keepLod ? 1 : 0;
  }
}

void SetChoice(Options& options, std::size_t row, int index) {
  switch (row) {
    case 0:
      options.size = static_cast<OutputSize>(index);
      break;
    case 1:
      options.method = static_cast<Protection>(index);
      break;
    default:
      options.keepLod = index == 1;
      break;
  }
}

}  // namespace

bool SetOption(Options& options, std::string_view name, std::string_view word, std::string& error) {
  const std::vector<OptionInfo>& table = OptionTable();
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].name != name) continue;
    const int index = IndexOf(table[k], word);
    if (index < 0) {
      error =
          "unknown " + std::string(name) + " '" + std::string(word) + "' (" + Words(table[k]) + ")";
      return false;
    }
    SetChoice(options, k, index);
    return true;
  }
  error = "unknown option '" + std::string(name) + "'";
  return false;
}

std::string_view WordOf(const Options& options, std::string_view name) {
  const std::vector<OptionInfo>& table = OptionTable();
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].name != name) continue;
    const auto index = static_cast<std::size_t>(ChoiceIndex(options, k));
    return index < table[k].choices.size() ? std::string_view(table[k].choices[index].word)
                                           : std::string_view();
  }
  return {};
}

}  // namespace zorel
