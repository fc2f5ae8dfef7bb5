// The device description model built from the sections of an EPD file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "epd_test_support.h"
#include "files.h"
#include "platform/diagnostics.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "shared/driver_services.h"

using qdtest::Crlf;
using qdtest::ListLength;
using qdtest::ParseEpdText;
using qdtest::Utf8;

namespace {

// The sections mix good lines with ones that must be dropped or replaced: an unknown module
// keyword, a List:: line for a range setting, an Edit:: line for a list setting, a second Angle
// range and a second physical entry for id 9. Many tests below share this text, so a changed line
// can shift the list lengths, cut values or lookups they expect.
const char* kSample =
    "#define MaxCopies 999\n"
    "Module:\n"
    "  DeviceName \"Test Printer\"\n"
    "  GrafixDriver QD5293km.so\n"
    "  RenderingModule QD5293ra.so\n"
    "  ColorBalance balance.bmp\n"
    "  NoSuchModule x.so\n"
    "End:\n"
    "Logical:\n"
    "  List::PaperSize A4 9\n"
    "  List::PaperSize \"Custom Size\" 256\n"
    "  List::Layout \"1 up\" 1\n"
    "  List::Preview Photo 1\n"
    "  List::Copies \"wrong kind\" 3\n"
    "  Edit::PaperSize 1 2\n"
    "  Edit::Copies 1 MaxCopies\n"
    "  Edit::Angle -90 90\n"
    "  Edit::Angle -45 45\n"
    "End:\n"
    "Default:\n"
    "  Orientation 2\n"
    "  PaperSize 9\n"
    "  Resolution -4\n"
    "  PaperMedia 258\n"
    "  PaperChange 65537\n"
    "  TagPaperSource 70000\n"
    "  Compress 123456789\n"
    "  PaperChangeMessage \"ABCDEFG\"\n"
    "  UserInfomationMessage \"hello there\"\n"
    "End:\n"
    "Physical:\n"
    "  PaperSize 9 2100 2970 2362 3401 1688 2362 1169 1688\n"
    "  PaperSize 8 2970 4200 3389 4854 2415 3389 1682 2415\n"
    "  PaperSize 9 1 1 1 1 1 1 1 1\n"
    "  PaperSize -1 1 2 3 4 5 6 7 8\n"
    "End:\n";

TEST(EpdModel, ModuleSectionFillsNamedSlots) {
  auto m = ParseEpdText(Crlf(kSample));
  ASSERT_TRUE(m);
  EXPECT_EQ(Utf8(m->DeviceName), "Test Printer");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::GrafixDriver)), "QD5293km.so");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::RenderingModule)), "QD5293ra.so");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::ColorBalance)), "balance.bmp");
  // CommandModule has a slot but no line in the sample, so its name reads as an empty string. That
  // differs from the null given for a number that has no file-name slot.
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::CommandModule)), "");
  // The module keyword table ends with ColorBalance as 21, so 22 lies just past it. Number 1 is a
  // keyword id as well, yet it yields no file name.
  EXPECT_EQ(EpdModuleFileName(m.get(), 1), nullptr);
  EXPECT_EQ(EpdModuleFileName(m.get(), 22), nullptr);
}

TEST(EpdModel, ListsKeepFileOrderAndOnlyTheirOwnKind) {
  auto m = ParseEpdText(Crlf(kSample));
  ASSERT_TRUE(m);
  // The sample has three PaperSize lines in the Logical section, but the Edit:: one adds nothing
  // to the list, which leaves two items.
  ASSERT_EQ(ListLength(m->PaperSizeList), 2);
  EXPECT_EQ(m->PaperSizeList->Value, 9);
  EXPECT_EQ(Utf8(m->PaperSizeList->next->Label), "Custom Size");
  EXPECT_EQ(m->PaperSizeList->next->Value, 256);
  EXPECT_EQ(ListLength(m->LayoutList), 1);
  EXPECT_EQ(ListLength(m->PreviewList), 1);
  EXPECT_EQ(m->Copies.Min, 1) << "List::Copies is not a list keyword and is ignored";
  // MaxCopies is written as a name in the range and resolved through the #define at the top of the
  // sample.
  EXPECT_EQ(m->Copies.Max, 999);
  EXPECT_EQ(m->Angle.Min, -45) << "a second Edit:: line replaces the range";
  EXPECT_EQ(m->Angle.Max, 45);
  // No Edit::Density line exists in the sample, so the range keeps its zeroed state of 0 to 0.
  EXPECT_EQ(m->Density.Min, 0);
  EXPECT_EQ(m->Density.Max, 0);
}

TEST(EpdModel, DefaultsAreWrittenAtEachFieldsWidth) {
  auto m = ParseEpdText(Crlf(kSample));
  ASSERT_TRUE(m);
  const DriverDevmode& d = m->DefaultDevmode;
  EXPECT_EQ(d.dmPublic.dmOrientation, 2);
  EXPECT_EQ(d.dmPublic.dmPaperSize, 9);
  EXPECT_EQ(d.dmPrivate.PaperSize, 9) << "PaperSize seeds both fields";
  EXPECT_EQ(d.dmPublic.dmPrintQuality, -4) << "Resolution sits where dmPrintQuality is";
  EXPECT_EQ(d.dmPrivate.Resolution, 0);
  // 258 is 0x102, and its low byte is 2.
  EXPECT_EQ(d.dmPrivate.PaperMedia, 2) << "cut to 8 bits";
  // 65537 is 0x10001, so the low 16 bits are 1 and the sign extension changes nothing here. The
  // next test covers a value with the sign bit set.
  EXPECT_EQ(d.dmPrivate.PaperChange, 1) << "cut to 16 bits and sign-extended";
  // 70000 minus 65536 leaves 4464, which is what the cast gives as well.
  EXPECT_EQ(d.dmPrivate.TagPaperSource, static_cast<SHORT>(70000));
  EXPECT_EQ(d.dmPrivate.Compress, 123456789);
  EXPECT_EQ(Utf8(d.dmPrivate.PaperChangeMessage), "ABCD") << "at most four characters";
  EXPECT_EQ(Utf8(d.dmPrivate.UserInfomationMessage), "hello there");
  // Reading the file does not sign the private part. A record passes IsPrivateDevmodeValid only
  // after SetDefaultDEVMODE has built it.
  EXPECT_EQ(d.dmPrivate.Signature, 0u);
}

TEST(EpdModel, PaperChangeIsSignExtendedFrom16Bits) {
  auto m = ParseEpdText(Crlf("Default:\nPaperChange 40000\nEnd:\n"));
  ASSERT_TRUE(m);
  // 40000 is 0x9C40 with bit 15 set, so it reads back as -25536.
  EXPECT_EQ(m->DefaultDevmode.dmPrivate.PaperChange, 40000 - 65536);
}

TEST(EpdModel, PhysicalChainKeepsOrderAndTheFirstOfTwoIdsWins) {
  auto m = ParseEpdText(Crlf(kSample));
  ASSERT_TRUE(m);
  const PhysicalPaper* a4 = GetPaperInfo(m.get(), 9);
  ASSERT_NE(a4, nullptr);
  // The sample's later line for id 9 holds only ones, so 2100 shows that the lookup stopped at the
  // earlier entry.
  EXPECT_EQ(a4->Width, 2100);
  EXPECT_EQ(a4->Length, 2970);
  EXPECT_EQ(a4->PrintableWidth, 2362);
  EXPECT_EQ(a4->PrintableLength, 3401);
  EXPECT_EQ(a4->Layout2Width, 1688);
  EXPECT_EQ(a4->Layout4Length, 1688);
  EXPECT_EQ(GetPaperInfo(m.get(), 8)->Width, 2970);
  EXPECT_EQ(GetPaperInfo(m.get(), 11), nullptr);
  EXPECT_EQ(GetPaperInfo(nullptr, 9), nullptr);
  // 65535 as a signed 16-bit number is -1, which finds the sample's "PaperSize -1" line. The last
  // value on that line is 8.
  ASSERT_NE(GetPaperInfo(m.get(), 65535), nullptr) << "the id is taken as signed 16-bit";
  EXPECT_EQ(GetPaperInfo(m.get(), 65535)->Layout4Length, 8);
  // Only the low 16 bits of the id count, so 0x10009 is looked up as 9 and finds A4.
  EXPECT_EQ(GetPaperInfo(m.get(), 0x10009)->Width, 2100);
}

// A value beyond the bounds of any paper (or negative) adds no paper; the model keeps the
// line and field of the first such value. The largest bounds themselves are taken.
TEST(EpdModel, PhysicalValuesOutsideTheirBoundsAreRefusedByLine) {
  struct Case {
    const char* line;
    LONG faultField;  // 0: taken
    LONG value;
  };
  const Case cases[] = {
      {"PaperSize 9 15000 15000 18000 18000 18000 18000 18000 18000", 0, 0},
      {"PaperSize 9 0 0 0 0 0 0 0 0", 0, 0},
      {"PaperSize 9 2100 2970 2000000000 3401 1688 2362 1169 1688", 3, 2000000000},
      {"PaperSize 9 2100 2970 1200000000 3401 1688 2362 1169 1688", 3, 1200000000},
      {"PaperSize 9 2100 2970 2362 300000000 1688 2362 1169 1688", 4, 300000000},
      {"PaperSize 9 15001 2970 2362 3401 1688 2362 1169 1688", 1, 15001},
      {"PaperSize 9 2100 -1 2362 3401 1688 2362 1169 1688", 2, -1},
      {"PaperSize 9 2100 2970 2362 3401 1688 2362 1169 18001", 8, 18001},
  };
  const char* kFields[] = {"PaperId",        "Width",           "Length",
                           "PrintableWidth", "PrintableLength", "Layout2Width",
                           "Layout2Length",  "Layout4Width",    "Layout4Length"};
  for (const Case& c : cases) {
    auto m = ParseEpdText(Crlf(
        std::string(
            "// papers\nPhysical:\n  PaperSize 8 2970 4200 3389 4854 2415 3389 1682 2415\n  ") +
        c.line + "\n  PaperSize 11 1480 2100 1629 2374 1175 1629 802 1175\nEnd:\n"));
    ASSERT_TRUE(m);
    EXPECT_NE(GetPaperInfo(m.get(), 8), nullptr) << c.line;
    EXPECT_NE(GetPaperInfo(m.get(), 11), nullptr) << c.line;
    if (c.faultField == 0) {
      EXPECT_NE(GetPaperInfo(m.get(), 9), nullptr) << c.line;
      EXPECT_EQ(m->Fault.Line, 0) << c.line;
      continue;
    }
    EXPECT_EQ(GetPaperInfo(m.get(), 9), nullptr) << c.line;
    EXPECT_EQ(m->Fault.Line, 4) << c.line;
    EXPECT_EQ(m->Fault.Value, c.value) << c.line;
    EXPECT_STREQ(m->Fault.Field, kFields[c.faultField]) << c.line;
  }
}

TEST(EpdModel, ModuleFlagAloneReadsNothingElse) {
  auto m = ParseEpdText(Crlf(kSample), EPD_READ_MODULE);
  ASSERT_TRUE(m);
  EXPECT_EQ(Utf8(m->DeviceName), "Test Printer");
  EXPECT_EQ(m->PaperSizeList, nullptr);
  EXPECT_EQ(m->LayoutList, nullptr);
  EXPECT_EQ(m->Copies.Max, 0);
  EXPECT_EQ(m->PaperInfoList, nullptr);
  DriverDevmode zero{};
  // The whole default record is compared, so any value leaking in from the skipped Default
  // section, such as Orientation 2, fails the test.
  EXPECT_EQ(std::memcmp(&m->DefaultDevmode, &zero, sizeof zero), 0);
}

TEST(EpdModel, DestroyingTheModelFreesEveryBlock) {
  // The count is taken before parsing, so the final comparison also catches blocks that the parse
  // itself leaves behind outside the model.
  size_t before = platform::LiveGlobalBlocks();
  {
    // The inner scope ends the life of the smart pointer, which runs DestroyEpdInfo before the
    // blocks are counted again.
    auto m = ParseEpdText(Crlf(kSample));
    ASSERT_TRUE(m);
    EXPECT_GT(platform::LiveGlobalBlocks(), before);
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), before);
}

TEST(EpdModel, AnsiTextIsConvertedWithTheAnsiCodePage) {
  // In the Western Windows code page the byte E9 is an e with an acute accent and 80 is the euro
  // sign. In UTF-8 they become C3 A9 and E2 82 AC.
  auto m = ParseEpdText(Crlf("Logical:\nList::PaperMedia \"Caf\xE9 \x80\" 1\nEnd:\n"));
  ASSERT_TRUE(m);
  ASSERT_NE(m->PaperMediaList, nullptr);
  EXPECT_EQ(Utf8(m->PaperMediaList->Label), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(EpdModel, UnreadableFileGivesAnEmptyModel) {
  // A null file handle still yields an allocated model with nothing filled in. It is held as a raw
  // pointer here, so the test has to destroy it itself.
  EpdInfo* m = FillEpdInfo(nullptr, EPD_READ_ALL);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->PaperSizeList, nullptr);
  EXPECT_EQ(m->DeviceName[0], 0);
  DestroyEpdInfo(m);
}

TEST(EpdModel, ShippedEpdFileDescribesTheModel) {
  std::string text = qdtest::ReadFileBytes(qdtest::DriverDirectory() + "/QD5293.epd");
  ASSERT_FALSE(text.empty());
  auto m = ParseEpdText(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::GrafixDriver)), "QD5293km.so");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::RenderingModule)), "QD5293ra.so");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::CommandModule)), "RB3817cm.so");
  EXPECT_EQ(Utf8(EpdModuleFileName(m.get(), EpdModule::UserModePrinterDriver)), "RB3817um.so");
  for (LONG code : {1, 4, 5, 7, 8, 9, 11, 12, 13, 20, 27, 43, 70, 88, 256, 270, 280}) {
    bool listed = false;
    for (const ListItem* i = m->PaperSizeList; i != nullptr; i = i->next)
      listed |= i->Value == code;
    EXPECT_TRUE(listed) << "paper size " << code;
    if (code != 256) {
      EXPECT_NE(GetPaperInfo(m.get(), code), nullptr) << "physical " << code;
    }
  }
  bool samePaper = false;
  for (const ListItem* i = m->PrintPaperList; i != nullptr; i = i->next)
    samePaper |= i->Value == 290;
  EXPECT_TRUE(samePaper);
  EXPECT_EQ(m->Copies.Min, 1);
  EXPECT_EQ(m->Copies.Max, 999);
  EXPECT_EQ(m->Lightness.Min, -10);
  EXPECT_EQ(m->Lightness.Max, 10);
  EXPECT_EQ(m->Density.Max, 15);
  const DriverDevmode& d = m->DefaultDevmode;
  EXPECT_EQ(d.dmPublic.dmPaperSize, 9);
  EXPECT_EQ(d.dmPublic.dmOrientation, 1);
  EXPECT_EQ(d.dmPublic.dmColor, 2);
  EXPECT_EQ(d.dmPublic.dmPrintQuality, -4);
  // The printable areas follow the page geometry: paper less 10 mm by 9 mm, at 300 dpi.
  const PhysicalPaper* a4 = GetPaperInfo(m.get(), 9);
  EXPECT_EQ(a4->PrintableWidth, (2100 - 100) * 100 * 300 / 25400);
  EXPECT_EQ(a4->PrintableLength, (2970 - 90) * 100 * 300 / 25400);
}

}  // namespace
