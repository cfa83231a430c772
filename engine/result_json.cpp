/*
 * Writes conversion results as JSON by joining strings, with no document tree in between. Text
 * values pass through JsonString, which repairs the encoding and escapes; the object builders put
 * finished pieces together, and JsonList joins them with commas. RunJson keeps each entry as
 * finished JSON text in one of three lists, so Document only has to join them and must not escape
 * them again.
 */
#include "engine/result_json.h"

#include <cstdint>
#include <utility>

namespace zorel {

namespace {

// The length of the valid UTF-8 sequence that starts `text` at `at`, or 0:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // Reads without a bounds check, so `at` must lie inside the text; follows checks the bound
  // before it reads.
  const auto byte = [&](std::size_t n) { return static_cast<std::uint8_t>(text[at + n]); };
  const auto follows = [&](std::size_t n, std::uint8_t low, std::uint8_t high) {
    return at + n < text.size() && byte(n) >= low && byte(n) <= high;
  };
  const std::uint8_t b = byte(0);
  if (b < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms.
  if (b >= 0xC2 && b <= 0xDF) return follows(1, 0x80, 0xBF) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
    // surrogate. So E2 82 AC gives 3, but ED A0 80 gives 0.
    const std::uint8_t low = b == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t high = b == 0xED ? 0x9F : 0xBF;
    return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // F0 90 begins at U+10000 and F4 8F ends at U+10FFFF, so the second byte is narrowed at both
    // ends.
    const std::uint8_t low = b == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = b == 0xF4 ? 0x8F : 0xBF;
    return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
  }
  // Reached by stray continuation bytes, C0, C1 and F5 to FF.
  return 0;
}

// Items must already be complete JSON values, as they are inserted unescaped. An empty list gives
// [].
std::string JsonList(const std::vector<std::string>& items) {
  std::string json = "[";
  for (std::size_t n = 0; n < items.size(); ++n) json += (n > 0 ? "," : "") + items[n];
  return json + "]";
}

// finding.reader is dereferenced unchecked, so it must point to a reader. Figures keep their
// order, with the values written as bare numbers.
std::string FindingJson(const ReaderFinding& finding) {
  std::string json = "{\"id\":" + JsonString(finding.reader->id) +
                     ",\"name\":" + JsonString(finding.reader->name) +
                     ",\"line\":" + JsonString(finding.line) +
                     ",\"tellsWhy\":" + (finding.tellsWhy ? "true" : "false") + ",\"figures\":{";
  for (std::size_t n = 0; n < finding.figures.size(); ++n) {
    json += (n > 0 ? "," : "") + JsonString(finding.figures[n].first) + ":" +
            std::to_string(finding.figures[n].second);
  }
  return json + "}}";
}

// {"file", "reason"}
std::string FileJson(std::string_view file, std::string_view reason) {
  return "{\"file\":" + JsonString(file) + ",\"reason\":" + JsonString(reason) + "}";
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  // Room for the text and its two quotes; escapes and replacements can still make it grow.
  json.reserve(bytes.size() + 2);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8Length(bytes, at);
    if (length == 0) {
      json += "\xEF\xBF\xBD";  // U+FFFD
      // Skips one byte only, so valid text right after a bad byte survives. A cut-off E2 82
      // therefore becomes two U+FFFD.
      ++at;
      continue;
    }
    // Multi-byte sequences are copied whole, since nothing in them needs escaping.
    if (length > 1) {
      json.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    const char c = bytes[at++];
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          json += "\\u00";
          json += kHex[(c >> 4) & 0xF];
          json += kHex[c & 0xF];
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

std::string VerdictJson(const Verdict& verdict) {
  return "{\"kind\":" + JsonString(VerdictKindId(verdict.kind)) +
         ",\"severity\":" + JsonString(SeverityId(verdict.severity)) +
         ",\"words\":" + JsonString(verdict.words) + ",\"remedy\":" + JsonString(verdict.remedy) +
         "}";
}

std::string ResultJson(const Result& result, std::string_view input, std::string_view product) {
  std::string json = "{\"input\":" + JsonString(input);
  // A failed result ends here, with its reason and cause but no verdict, readers or notices.
  if (!result.Converted()) {
    return json + ",\"reason\":" + JsonString(result.reason) +
           ",\"cause\":" + JsonString(FailureCauseId(result.cause)) + "}";
  }
  // A picture checked as it is has no product.
  if (!product.empty() || !result.product.empty()) {
    // The caller's path wins over the name held in the result.
    json += ",\"product\":" + JsonString(product.empty() ? result.product : product);
  }
  json += ",\"verdict\":" + VerdictJson(result.verdict);
  std::vector<std::string> items;
  for (const ReaderFinding& finding : result.readers) items.push_back(FindingJson(finding));
  json += ",\"readers\":" + JsonList(items);
  // The list is reused, so without this the readers would appear again among the notices.
  items.clear();
  for (const std::string& notice : result.notices) items.push_back(JsonString(notice));
  json += ",\"notices\":" + JsonList(items);
  return json + ",\"damage\":" + JsonString(result.damage) + "}";
}

void RunJson::Converted(std::string_view input, std::string_view product, const Result& result,
                        std::string_view saved) {
  std::string json = ResultJson(result, input, product);
  // Goes in just before the closing brace, which relies on ResultJson ending with the object's own
  // brace on both of its paths.
  if (!saved.empty()) json.insert(json.size() - 1, ",\"saved\":" + JsonString(saved));
  products_.push_back(std::move(json));
}

void RunJson::NotConverted(std::string_view file, std::string_view reason) {
  notConverted_.push_back(FileJson(file, reason));
}

void RunJson::Skipped(std::string_view file, std::string_view reason) {
  skipped_.push_back(FileJson(file, reason));
}

// Changes nothing, so it can be called at any point and shows the entries added so far. A run
// without entries gives three empty lists.
std::string RunJson::Document() const {
  return "{\"products\":" + JsonList(products_) + ",\"notConverted\":" + JsonList(notConverted_) +
         ",\"skipped\":" + JsonList(skipped_) + "}";
}

}  // namespace zorel
