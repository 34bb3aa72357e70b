// Upper case of UTF-8 label text.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_case.h"

namespace engine {
namespace {

// Runs ToUpperCase over a table of rows, one test for each, comparing the result byte for byte
// with the expected string. The what field becomes the test's name, so it must be unique and hold
// only letters and digits.
struct CaseRow {
  const char* what;
  std::string in;
  std::string out;
};

class TextCaseTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(TextCaseTest, EachLetterTakesItsUpperCaseAndEverythingElseStays) {
  EXPECT_EQ(ToUpperCase(GetParam().in), GetParam().out);
}

// Letters without a single-letter upper case in the table, such as ß, stay as they are. The
// malformed row joins separate literals because a hex escape takes in every hex digit after it:
// "\xC3b" would read the b as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Letters, TextCaseTest,
    ::testing::Values(CaseRow{"Ascii", "Combat level 2!", "COMBAT LEVEL 2!"},
                      CaseRow{"Latin1", "Manos rápidas, énergie, ñ, ç, ø, þ",
                              "MANOS RÁPIDAS, ÉNERGIE, Ñ, Ç, Ø, Þ"},
                      CaseRow{"Latin1Y", "ÿ", "Ÿ"},
                      CaseRow{"SharpSAndDivisionStay", "straße ÷ µ", "STRAßE ÷ µ"},
                      CaseRow{"ExtendedA", "ğüş ł ő ž ĺ", "ĞÜŞ Ł Ő Ž Ĺ"},
                      CaseRow{"DotlessIAndLongS", "altın ſ", "ALTIN S"},
                      CaseRow{"Greek", "άλφα ωμέγα ς ϋ", "ΆΛΦΑ ΩΜΈΓΑ Σ Ϋ"},
                      CaseRow{"Cyrillic", "энергия, ёж, ѣ, ӂ, ӏ", "ЭНЕРГИЯ, ЁЖ, Ѣ, Ӂ, Ӏ"},
                      CaseRow{"UpperCaseStays", "ÀÉ ΣΩ ЖЯ", "ÀÉ ΣΩ ЖЯ"},
                      CaseRow{"OtherScriptsStay", "手榴弾 x2 🙂", "手榴弾 X2 🙂"},
                      CaseRow{"MalformedBytesAreCopied",
                              std::string("a\xC3") + "b\xFF\x80" + "é\xC3",
                              std::string("A\xC3") + "B\xFF\x80" + "É\xC3"},
                      CaseRow{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<CaseRow>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace engine
