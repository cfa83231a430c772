/*
 * Pins down the exact JSON text of results and runs, and the rules by which VerdictOf turns reader
 * findings into a kind, words and a remedy. A ReaderFinding points at a reader's description,
 * whose fault and remedy strings VerdictOf passes on; the verdict then goes into a Result and
 * ResultJson writes it out. Apart from the last RunJson, documents are compared as whole strings,
 * so a change in key order or spacing fails here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/readers/prim_mesher.h"
#include "engine/readers/reader_list.h"
#include "engine/readers/upload.h"
#include "engine/readers/verdict.h"
#include "engine/result_json.h"

namespace zorel {
namespace {

TEST(JsonString, EscapesAndKeepsTheDocumentUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    // An invalid sequence gives one U+FFFD (EF BF BD) for each of its bytes, not one for the
    // whole: the cut E2 82 gives two, the surrogate ED A0 80 three.
    std::string json;
  } cases[] = {
      {"plain", "map.tga", "\"map.tga\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"short escapes", "\n\r\t", "\"\\n\\r\\t\""},
      {"other controls", std::string("\x01\x1f\x00", 3), "\"\\u0001\\u001f\\u0000\""},
      {"delete stays", "\x7f", "\"\x7f\""},
      {"UTF-8 stays", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {"Latin-1 byte", "caf\xe9.tga", "\"caf\xef\xbf\xbd.tga\""},
      {"cut sequence", "\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"overlong", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonString(c.bytes), c.json);
  }
}

TEST(ResultJson, HoldsTheVerdictAndEveryReader) {
  Result result;
  result.product = "m_Protected.tga";
  result.notices = {"n"};
  result.readers.push_back({&kUploadReader, "u", true, {{"largest", 9}, {"moved", 2}}, false});
  // With the upload as sole finding, the offered "Mend it" is passed over for the upload reader's
  // own remedy, which is what the text below expects.
  result.verdict = VerdictOf(result.readers, {}, "Mend it");
  // The fault is pasted in unescaped, so this holds only while it has no character that JSON
  // escapes; the remedy goes through JsonString.
  EXPECT_EQ(ResultJson(result, "m.tga"),
            "{\"input\":\"m.tga\",\"product\":\"m_Protected.tga\",\"verdict\":{\"kind\":"
            "\"upload-moves\",\"severity\":\"warning\",\"words\":\"" +
                std::string(kUploadReader.fault) +
                "\",\"remedy\":" + JsonString(kUploadReader.remedy) +
                "},\"readers\":[{\"id\":\"upload\",\"name\":\"Upload\",\"line\":\"u\","
                "\"tellsWhy\":true,\"figures\":{\"largest\":9,\"moved\":2}}],"
                "\"notices\":[\"n\"],\"damage\":\"\"}");
  Result failed;
  failed.reason = "the file is empty";
  failed.cause = FailureCause::kFile;
  EXPECT_EQ(ResultJson(failed, "x.tga"),
            "{\"input\":\"x.tga\",\"reason\":\"the file is empty\",\"cause\":\"file\"}");
  // Document writes all three arrays in fixed order, empty ones included.
  RunJson run;
  run.NotConverted("x.tga", "the file is empty");
  run.Skipped("p.tga", "mine");
  EXPECT_EQ(run.Document(),
            "{\"products\":[],\"notConverted\":[{\"file\":\"x.tga\",\"reason\":\"the file is "
            "empty\"}],\"skipped\":[{\"file\":\"p.tga\",\"reason\":\"mine\"}]}");
  // How the product reached its name, when the run wrote one, ends its object.
  RunJson saved;
  saved.Converted("m.tga", "o/m_Protected.tga", result, "up-to-date");
  const std::string document = saved.Document();
  EXPECT_NE(document.find(",\"damage\":\"\",\"saved\":\"up-to-date\"}],"), std::string::npos)
      << document;
}

TEST(VerdictOf, KindsWordsAndRemedy) {
  ReaderFinding lod1{&kLodReaders[0], "l1", true, {}, false};
  ReaderFinding lod2{&kLodReaders[1], "l2", true, {}, false};
  ReaderFinding physics{&kPhysicsReader, "p", true, {}, false};
  ReaderFinding upload{&kUploadReader, "u", true, {}, false};
  // Its first false is the flag written out as tellsWhy, so the finding adds neither words nor
  // remedy.
  ReaderFinding quiet{&kPhysicsReader, "q", false, {}, false};
  ReaderFinding blended{&kPrimMesherReader, "b", true, {}, false};
  struct Case {
    const char* name;
    std::vector<ReaderFinding> findings;
    // A non-empty error outranks the findings: kind kNotChecked, the error in the words, and no
    // remedy even though the upload reader tells.
    std::string error;
    // The gravest finding decides: physics with upload is kShapeLost, a blended copy with upload
    // is kUploadMoves.
    VerdictKind kind;
    // Faults of the telling findings in their order, joined by a semicolon; the two LOD readers
    // share one fault, which is named once.
    std::string words;
    // The remedy when keeping the shape could mend it, and when it could not.
    std::string_view remedy;
    // Here VerdictOf is given an empty remedy. Physics with upload then falls back from "Mend it"
    // to the upload reader's remedy, while findings without the upload are left with none.
    std::string_view remedyWithoutKeep;
  } cases[] = {
      {"none tells", {quiet}, "", VerdictKind::kFine, "fine", "", ""},
      {"LODs share words",
       {lod1, lod2, physics},
       "",
       VerdictKind::kShapeLost,
       "from far away it breaks up; in OpenSim it collides as a blob",
       "Mend it",
       ""},
      {"only the upload",
       {quiet, upload},
       "",
       VerdictKind::kUploadMoves,
       kUploadReader.fault.data(),
       kUploadReader.remedy,
       kUploadReader.remedy},
      {"the upload and a reader keep holds",
       {physics, upload},
       "",
       VerdictKind::kShapeLost,
       "in OpenSim it collides as a blob; uploaded, it is coded lossy and its vertices move by "
       "more than 4 levels",
       "Mend it",
       kUploadReader.remedy},
      {"only a blended copy",
       {quiet, blended},
       "",
       VerdictKind::kDrifts,
       kPrimMesherReader.fault.data(),
       "",
       ""},
      {"a blended copy and the upload",
       {blended, upload},
       "",
       VerdictKind::kUploadMoves,
       std::string(kPrimMesherReader.fault) + "; " + std::string(kUploadReader.fault),
       kUploadReader.remedy,
       kUploadReader.remedy},
      {"not compared",
       {upload},
       "out of memory",
       VerdictKind::kNotChecked,
       "not checked: out of memory",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict = VerdictOf(c.findings, c.error, "Mend it");
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.words, c.words);
    EXPECT_EQ(verdict.remedy, c.remedy);
    EXPECT_EQ(VerdictOf(c.findings, c.error, "").remedy, c.remedyWithoutKeep);
  }
  // A new reader has to raise this count.
  EXPECT_EQ(AllReaders().size(), 9u);
}

}  // namespace
}  // namespace zorel
