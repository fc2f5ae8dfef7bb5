// The EPD text format: tokens, values, macros, comments and line ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "epd_test_support.h"
#include "files.h"
#include "shared/driver_services.h"
#include "shared/epd_parser.h"

using qdtest::Crlf;
using qdtest::ParseEpdText;
using qdtest::Utf8;

namespace {

// A parser state over text held by the test, with the keyword tables built.
struct StateOver {
  // The state points into this object's own text and table, so a StateOver must stay where it was
  // built; a copy or a move would leave the pointers aimed at the old object. The table builder
  // runs twice, first with null to learn the size in bytes and then to fill the buffer.
  explicit StateOver(std::string t) : text(std::move(t)) {
    state.size = static_cast<DWORD>(text.size());
    state.data = text.data();
    tables[0].resize(CreateSectionTable(nullptr));
    CreateSectionTable(reinterpret_cast<EpdKeyword*>(tables[0].data()));
    state.sectionTable = reinterpret_cast<EpdKeyword*>(tables[0].data());
  }
  std::string text;
  EpdFileInfo state{};
  std::string tables[1];
};

TEST(EpdValueRule, NumbersReadDigitByDigitWithTheLastSignWinning) {
  struct Case {
    const char* token;
    LONG value;
  } cases[] = {{"999", 999}, {"-4", -4}, {"4-", -4}, {"+7", 7}, {"12ab3", 123},   {"1-0", -10},
               {"-5+", 5},   {"", 0},    {"abc", 0}, {"0", 0},  {"4294967297", 1}};
  for (const Case& c : cases) EXPECT_EQ(ConvertValue(c.token), c.value) << c.token;
}

TEST(EpdValueRule, NamesAreMacrosAndUndefinedOnesReadMinusOne) {
  auto m =
      ParseEpdText(Crlf("#define Big 12\n#define Big 99\n#define Neg -3\n"
                        "Logical:\nEdit::Copies Big Neg\nEdit::Density x 4-\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Copies.Min, 12) << "a name defined twice keeps its first value";
  EXPECT_EQ(m->Copies.Max, -3);
  EXPECT_EQ(m->Density.Min, -1);
  EXPECT_EQ(m->Density.Max, -4);
}

TEST(EpdMacros, MacroValueIsReadByTheNumberRuleNotLookedUp) {
  auto m =
      ParseEpdText(Crlf("#define A 5\n#define B A\n#define C x1y2\nLogical:\n"
                        "Edit::Copies B C\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Copies.Min, 0);
  EXPECT_EQ(m->Copies.Max, 12);
}

TEST(EpdMacros, DefineWithoutValueDefinesZeroAndLeavesTheNextLineAlone) {
  // The name counts as defined with the value 0, where an undefined one would give -1. The
  // Logical: line must still open its section, or the maximum of 3 would be lost.
  auto m = ParseEpdText(Crlf("#define Empty\nLogical:\nEdit::Copies Empty 3\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Copies.Min, 0);
  EXPECT_EQ(m->Copies.Max, 3);
}

TEST(EpdMacros, OtherDirectivesAndLookalikesAreIgnored) {
  auto m =
      ParseEpdText(Crlf("#include x\n#defineX 4\n#define Y 4\nLogical:\n"
                        "Edit::Copies X Y\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Copies.Min, -1);
  EXPECT_EQ(m->Copies.Max, 4);
}

TEST(EpdMacros, DefineInsideAReadSectionIsIgnoredButInsideASkippedOneIsRead) {
  std::string text = Crlf(
      "Module:\n#define InModule 7\nEnd:\n"
      "Logical:\nEdit::Copies InModule InDefault\nEnd:\n");
  auto all = ParseEpdText(text);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->Copies.Min, -1) << "read section: #define is an unknown keyword";
  // With only the Logical flag set, the Module section is not read as a section. Its lines pass
  // through the top-level scan, which does honour #define, so the same text gives 7 instead of -1.
  auto logicalOnly = ParseEpdText(text, EPD_READ_LOGICAL);
  ASSERT_TRUE(logicalOnly);
  EXPECT_EQ(logicalOnly->Copies.Min, 7) << "skipped section: the top level reads it";
}

TEST(EpdTokens, QuotedLabelKeepsItsSpacesWithoutTheQuotes) {
  // The two spaces and the tab inside the quotes must survive, because only the quotes delimit
  // this token. The 9 after the closing quote is then read as the value.
  auto m = ParseEpdText(Crlf("Logical:\nList::PaperSize \"A4  Portrait\tx\" 9\nEnd:\n"));
  ASSERT_TRUE(m);
  ASSERT_NE(m->PaperSizeList, nullptr);
  EXPECT_EQ(Utf8(m->PaperSizeList->Label), "A4  Portrait\tx");
  EXPECT_EQ(m->PaperSizeList->Value, 9);
}

TEST(EpdTokens, OverlongTokensAreCutToTheirBuffer) {
  std::string longLabel(200, 'L');
  std::string longName(300, 'n');
  // Each token is longer than its destination. The expected lengths of 63, 63 and 31 are one short
  // of 64, 64 and 32, which leaves room for the terminator.
  auto m = ParseEpdText(Crlf("Module:\nGrafixDriver " + longName + "\nDeviceName " +
                             std::string(40, 'D') + "\nEnd:\nLogical:\nList::PaperSize " +
                             longLabel + " 9\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(Utf8(m->PaperSizeList->Label), std::string(63, 'L'));
  EXPECT_EQ(m->PaperSizeList->Value, 9) << "the rest of the long token is skipped";
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::GrafixDriver)), std::string(63, 'n'));
  EXPECT_EQ(Utf8(m->DeviceName), std::string(31, 'D'));
}

TEST(EpdTokens, ModuleNameOfExactly63CharactersFitsWithItsTerminator) {
  std::string name(63, 'm');
  auto m = ParseEpdText(Crlf("Module:\nColorBalance " + name + "\nEnd:\n"));
  ASSERT_TRUE(m);
  const WCHAR* slot = EpdModuleFileName(m.get(), EpdModule::ColorBalance);
  EXPECT_EQ(Utf8(slot), name);
  // With 63 characters the terminator falls on index 63, so this is the longest name that is kept
  // uncut.
  EXPECT_EQ(slot[63], 0);
}

TEST(EpdTokens, GetParameterReportsWhetherTheLineEnded) {
  StateOver s("ab cd\r\nef");
  char buffer[8] = {};
  // A result of 1 means that the line goes on, and 0 that the token was the last one and the line
  // end has been passed. The token stops at the space without consuming it, which is why SkipSpace
  // is needed before the next call.
  EXPECT_EQ(GetParameter(&s.state, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "ab");
  SkipSpace(&s.state);
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(GetParameter(&s.state, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "cd");
  EXPECT_EQ(s.state.position, 7u) << "the CR LF is consumed";
  // Clearing the buffer between calls keeps the remains of the previous token out of the
  // comparison.
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(GetParameter(&s.state, buffer, sizeof buffer), 1);
  // The text ends after "ef" without a CR LF, so the result is 1 although nothing follows. A
  // caller cannot take 1 as a promise of another token.
  EXPECT_STREQ(buffer, "ef");
  EXPECT_EQ(GetParameter(&s.state, buffer, sizeof buffer), 1) << "at the end: nothing read";
}

TEST(EpdTokens, GetParameterNeverWritesPastItsBuffer) {
  StateOver s(std::string(100, 'x') + " y");
  char buffer[10];
  std::memset(buffer, 0, sizeof buffer);
  char guard[4] = {'G', 'G', 'G', 'G'};
  // The declared size of 6 is smaller than the real array, so a write past the limit lands in
  // buffer[6], where it can be seen. Five characters and the terminator fit, yet the position
  // moves over all 100 so that the next read does not start inside the token.
  EXPECT_EQ(GetParameter(&s.state, buffer, 6), 1);
  EXPECT_STREQ(buffer, "xxxxx");
  EXPECT_EQ(s.state.position, 100u);
  EXPECT_EQ(buffer[6], 0);
  EXPECT_EQ(guard[0], 'G');
}

TEST(EpdComments, BlockCommentAcrossLinesHidesThemInsideASection) {
  auto m =
      ParseEpdText(Crlf("Logical:\n/* start\nList::PaperSize A4 9\nList::PaperSize A3 8\n"
                        "end */\nList::PaperSize A5 11\nEnd:\n"));
  ASSERT_TRUE(m);
  ASSERT_EQ(qdtest::ListLength(m->PaperSizeList), 1);
  EXPECT_EQ(m->PaperSizeList->Value, 11);
}

TEST(EpdComments, SlashAfterTheLastTokenIsIgnoredWithTheRestOfTheLine) {
  auto m =
      ParseEpdText(Crlf("Logical:\nList::PaperSize A4 9 /* not closed here\n"
                        "List::PaperSize A3 8 // note\nEnd:\n"));
  ASSERT_TRUE(m);
  EXPECT_EQ(qdtest::ListLength(m->PaperSizeList), 2);
}

TEST(EpdLines, SpaceIndentedLinesAreReadAndTabIndentedOnesIgnored) {
  auto m =
      ParseEpdText(Crlf("   Logical:\n    List::PaperSize A4 9\n\tList::PaperSize A3 8\n"
                        "\tEnd:\n  List::PaperSize B5 13\nEnd:\n\tDefault:\nCopies 5\n"
                        "End:\n"));
  ASSERT_TRUE(m);
  ASSERT_EQ(qdtest::ListLength(m->PaperSizeList), 2)
      << "the tab-indented item is ignored and the tab-indented End: does not close";
  EXPECT_EQ(m->PaperSizeList->next->Value, 13);
  EXPECT_EQ(m->DefaultDevmode.dmPublic.dmCopies, 0) << "a tab-indented label opens nothing";
}

TEST(EpdLines, LfOnlyFileIsOneLongLineWithNoSections) {
  // The text is passed without Crlf on purpose. Only the pair CR LF ends a line, so the section
  // label is never recognised on its own line.
  auto m = ParseEpdText("Logical:\nList::PaperSize A4 9\nEnd:\n");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->PaperSizeList, nullptr);
}

TEST(EpdLines, LoneCrAndLfAreOrdinaryCharacters) {
  // The labels hold a lone CR and a lone LF, and both stay part of the token. Only the complete
  // pairs separate the lines.
  auto m = ParseEpdText("Logical:\r\nList::PaperSize a\rb 9\r\nList::PaperSize c\nd 8\r\nEnd:\r\n");
  ASSERT_TRUE(m);
  ASSERT_EQ(qdtest::ListLength(m->PaperSizeList), 2);
  EXPECT_EQ(Utf8(m->PaperSizeList->Label), "a\rb");
  EXPECT_EQ(Utf8(m->PaperSizeList->next->Label), "c\nd");
}

TEST(EpdLines, EndAtTheTopLevelIsIgnoredAndAMissingEndRunsToTheEnd) {
  // The stray End: must not stop the scan before Logical: is reached. The last line has neither a
  // line end nor an End: after it, and its value is still taken.
  auto m = ParseEpdText(Crlf("End:\nLogical:\nList::PaperSize A4 9\nList::PaperSize A3 8"));
  ASSERT_TRUE(m);
  EXPECT_EQ(qdtest::ListLength(m->PaperSizeList), 2);
}

TEST(EpdLines, AMisplacedLineInLogicalIsIgnoredWithoutTakingTheNextLine) {
  auto m =
      ParseEpdText(Crlf("Logical:\nPaperSize A4 9\nList::PaperSize A3 8\ngarbage\nEnd:\n"
                        "Default:\nCopies 4\nEnd:\n"));
  ASSERT_TRUE(m);
  ASSERT_EQ(qdtest::ListLength(m->PaperSizeList), 1);
  EXPECT_EQ(m->PaperSizeList->Value, 8);
  EXPECT_EQ(m->DefaultDevmode.dmPublic.dmCopies, 4) << "the Logical section closed at End:";
}

TEST(EpdLines, ASpaceAfterTheSubBlockPrefixMakesTheLineIgnored) {
  struct Case {
    const char* line;
    bool read;
  };
  for (const Case& c : {Case{"Edit::Copies 1 9", true}, Case{"Edit:: Copies 1 9", false},
                        Case{"Edit::\tCopies 1 9", false}, Case{"Edit::  Copies 1 9", false},
                        Case{"List::PaperSize A4 9", true}, Case{"List:: PaperSize A4 9", false},
                        Case{"List::\tPaperSize A4 9", false}, Case{"Edit::", false}}) {
    auto m = ParseEpdText(Crlf(std::string("Logical:\n") + c.line +
                               "\nList::Layout One 1\nEnd:\nDefault:\nCopies 4\nEnd:\n"));
    ASSERT_TRUE(m) << c.line;
    const bool read = m->Copies.Max == 9 || qdtest::ListLength(m->PaperSizeList) == 1;
    EXPECT_EQ(read, c.read) << c.line;
    EXPECT_EQ(qdtest::ListLength(m->LayoutList), 1) << c.line << ": the next line is read";
    EXPECT_EQ(m->DefaultDevmode.dmPublic.dmCopies, 4) << c.line;
  }
}

TEST(EpdLines, AMissingValueReadsEmptyAndNeverTheNextLine) {
  auto m =
      ParseEpdText(Crlf("Logical:\nList::PaperSize A4\nList::PaperSize A3 8\n"
                        "Edit::Copies 1\nEnd:\nDefault:\nCopies\nColor 2\nEnd:\n"));
  ASSERT_TRUE(m);
  ASSERT_EQ(qdtest::ListLength(m->PaperSizeList), 2);
  EXPECT_EQ(m->PaperSizeList->Value, -1) << "the empty token names no macro";
  EXPECT_EQ(m->PaperSizeList->next->Value, 8);
  EXPECT_EQ(m->Copies.Min, 1);
  EXPECT_EQ(m->Copies.Max, -1);
  EXPECT_EQ(m->DefaultDevmode.dmPublic.dmColor, 2);
}

TEST(EpdTables, BuildersReportTheirSizeThenFill) {
  using Builder = DWORD (*)(EpdKeyword*);
  const Builder builders[] = {CreateSectionTable, CreateModuleTable,  CreateSubBlockTable,
                              CreateLogicalTable, CreateDefaultTable, CreatePhysicalTable};
  const size_t counts[] = {4, 21, 2, 30, 43, 1};
  for (size_t b = 0; b < 6; ++b) {
    DWORD bytes = builders[b](nullptr);
    EXPECT_EQ(bytes, (counts[b] + 1) * sizeof(EpdKeyword));
    std::string buffer(bytes, '\x55');
    auto* table = reinterpret_cast<EpdKeyword*>(buffer.data());
    EXPECT_EQ(builders[b](table), bytes);
    EXPECT_EQ(table[counts[b]].name[0], 0);
    EXPECT_EQ(table[counts[b]].id, 0);
    EXPECT_EQ(table[0].id, 1);
  }
}

TEST(EpdTables, LookupIsExactAndCaseSensitive) {
  std::string buffer(CreateModuleTable(nullptr), 0);
  auto* table = reinterpret_cast<EpdKeyword*>(buffer.data());
  CreateModuleTable(table);
  EXPECT_EQ(LookupKeyword(table, "ColorBalance"), 21);
  EXPECT_EQ(LookupKeyword(table, "16MPreviewBitmap03"), 15);
  EXPECT_EQ(LookupKeyword(table, "colorbalance"), 0);
  // A trailing space makes a different name, so callers have to pass a token with its blanks
  // already removed.
  EXPECT_EQ(LookupKeyword(table, "ColorBalance "), 0);
}

TEST(EpdAnalyze, SectionLabelsInOrderThenZero) {
  StateOver s(
      Crlf("// head\n\n#define A 1\nModule: trailing\nfoo\nLogical:\nDefault:\n"
           "Physical:\n"));
  LONG ids[5];
  for (LONG& id : ids) id = AnalyzeFile(&s.state);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(ids[3], 4);
  EXPECT_EQ(ids[4], 0);
  ASSERT_NE(s.state.defines, nullptr);
  EXPECT_STREQ(s.state.defines->name, "A");
  FreeGlobalMemory(s.state.defines);
}

TEST(EpdSection, GetSectionStopsAtEndOrAtTheSubBlockPrefix) {
  StateOver s(Crlf("List::PaperSize\nEnd: rest\nx"));
  char buffer[64] = {};
  // The call stops right behind the prefix, with the kind of item still unread. SkipLine then
  // drops "PaperSize", so the next call starts on the End: line.
  EXPECT_EQ(GetSection(&s.state, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "List::");
  SkipLine(&s.state);
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(GetSection(&s.state, buffer, sizeof buffer), 0);
  EXPECT_EQ(s.text.substr(s.state.position), "x") << "the End: line is consumed";
}

}  // namespace
