// Device capabilities, answered from the device description and the job settings in force.
#include "module/device_capabilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "files.h"
#include "module/entry_points.h"
#include "platform/printer_interface.h"
#include "platform/text.h"
#include "printer_ui_fixture.h"
#include "shared/job_settings.h"

namespace {
namespace device_capabilities_test {

using qdtest::PrinterOnCopy;
using qdtest::TestPrinter;

// All bits set, which is -1 as a DWORD. It is kept apart from 0, a real answer that DC_COLLATE
// gives, for instance.
constexpr DWORD kNotAnswered = 0xFFFFFFFFu;

struct Pair {
  LONG width;
  LONG length;
  bool operator==(const Pair&) const = default;
};

std::u16string Name() { return qdtest::Wide(TestPrinter::kName); }

// Works on a copy of the name, because the entry point takes a pointer to mutable characters. A
// null output asks for the count or value alone.
DWORD Ask(const TestPrinter& printer, WORD index, void* output = nullptr,
          DEVMODEW* devmode = nullptr) {
  std::u16string name = Name();
  return DrvDeviceCapabilities(printer.handle(), name.data(), index, output, devmode);
}

// Asks twice, first for the count and then to fill a vector of that size, so T has to be exactly
// one list entry of the index. An unanswered index fails the expectation and yields an empty
// vector instead of one with 0xFFFFFFFF elements.
template <typename T>
std::vector<T> Items(const TestPrinter& printer, WORD index, DEVMODEW* devmode = nullptr) {
  DWORD count = Ask(printer, index, nullptr, devmode);
  EXPECT_NE(count, kNotAnswered);
  std::vector<T> items(count == kNotAnswered ? 0 : count);
  Ask(printer, index, items.data(), devmode);
  return items;
}

std::string Slot(const WCHAR* slot, size_t units) {
  size_t n = 0;
  while (n < units && slot[n] != 0) ++n;
  return platform::ToUtf8(std::u16string_view(slot, n));
}

// With no output buffer, an index that lists papers answers 17, the extents included. DC_SIZE and
// DC_EXTRA add up to the whole job record, 220 + 1048 = 1268 bytes. An unknown index gives the
// same answer as one the driver does not support.
TEST(DeviceCapabilities, EveryIndexAnswersFromTheShippedDescription) {
  TestPrinter printer;
  struct Case {
    WORD index;
    DWORD answer;
  } cases[] = {
      {DC_FIELDS, 0x1B0F},
      {DC_PAPERS, 17},
      {DC_PAPERSIZE, 17},
      {DC_MINEXTENT, 17},
      {DC_MAXEXTENT, 17},
      {DC_BINS, 4},
      {DC_DUPLEX, 1},
      {DC_SIZE, 220},
      {DC_EXTRA, 1048},
      {DC_VERSION, 0x0401},
      {DC_DRIVER, 0x0400},
      {DC_BINNAMES, 4},
      {DC_ENUMRESOLUTIONS, 0},
      {DC_FILEDEPENDENCIES, kNotAnswered},
      {DC_TRUETYPE, DCTT_BITMAP},
      {DC_PAPERNAMES, 17},
      {DC_ORIENTATION, 90},
      {DC_COPIES, 999},
      {DC_BINADJUST, kNotAnswered},
      {DC_EMF_COMPLIANT, kNotAnswered},
      {DC_DATATYPE_PRODUCED, kNotAnswered},
      {DC_COLLATE, 0},
      {0, kNotAnswered},
      {23, kNotAnswered},
      {0xFFFF, kNotAnswered},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(printer, c.index), c.answer) << "index " << c.index;
  }
}

// The order is that of the description and not of the paper ids, and it is shared by the lists:
// position 0 is paper 9, 2100 by 2970 tenths of a millimetre, and A4 by name.
TEST(DeviceCapabilities, ListsAreWrittenInFileOrder) {
  TestPrinter printer;
  EXPECT_EQ(Items<WORD>(printer, DC_PAPERS),
            (std::vector<WORD>{9, 8, 11, 70, 12, 13, 88, 1, 5, 4, 7, 20, 27, 43, 270, 280, 256}));
  EXPECT_EQ(Items<WORD>(printer, DC_BINS), (std::vector<WORD>{7, 1, 3, 2}));
  auto sizes = Items<Pair>(printer, DC_PAPERSIZE);
  ASSERT_EQ(sizes.size(), 17u);
  EXPECT_EQ(sizes[0], (Pair{2100, 2970}));   // A4
  EXPECT_EQ(sizes[7], (Pair{2159, 2794}));   // Letter
  EXPECT_EQ(sizes[14], (Pair{3290, 4830}));  // A3 Wide
  EXPECT_EQ(sizes[16], (Pair{2100, 2970})) << "the custom size of the defaults";
  auto papers = Items<std::array<WCHAR, CCHPAPERNAME>>(printer, DC_PAPERNAMES);
  ASSERT_EQ(papers.size(), 17u);
  EXPECT_EQ(Slot(papers[0].data(), CCHPAPERNAME), "A4");
  EXPECT_EQ(Slot(papers[16].data(), CCHPAPERNAME), "Custom Size");
  auto bins = Items<std::array<WCHAR, CCHBINNAME>>(printer, DC_BINNAMES);
  ASSERT_EQ(bins.size(), 4u);
  EXPECT_EQ(Slot(bins[1].data(), CCHBINNAME), "Tray 1");
}

// Paper 256 takes its size from the record passed in, so its pair becomes 1500 by 2500. DuplexUnit
// lies in the private part, which the driver reaches through the pointer to the public part.
TEST(DeviceCapabilities, TheCustomSizeIsTheCallersAndDuplexFollowsTheSettings) {
  TestPrinter printer;
  auto model = printer.Model();
  DriverDevmode caller{};
  SetDefaultDEVMODE(&caller, model.get(), 0);
  caller.dmPublic.dmPaperSize = 256;
  caller.dmPublic.dmPaperWidth = 1500;
  caller.dmPublic.dmPaperLength = 2500;
  caller.dmPrivate.DuplexUnit = 0;
  auto sizes = Items<Pair>(printer, DC_PAPERSIZE, &caller.dmPublic);
  ASSERT_EQ(sizes.size(), 17u);
  EXPECT_EQ(sizes[16], (Pair{1500, 2500}));
  EXPECT_EQ(Ask(printer, DC_DUPLEX, nullptr, &caller.dmPublic), 0u);
  EXPECT_EQ(Ask(printer, DC_DUPLEX), 1u);
}

// The extents are in tenths of a millimetre, as dmPaperWidth and dmPaperLength are: the
// smallest and largest custom sizes the driver takes.
TEST(DeviceCapabilities, ExtentsAreTheCustomSizeLimitsWhileTheAnswerCountsPapers) {
  TestPrinter printer;
  Pair extent{-1, -1};
  EXPECT_EQ(Ask(printer, DC_MINEXTENT, &extent), 17u);
  EXPECT_EQ(extent, (Pair{900, 1390}));
  EXPECT_EQ(Ask(printer, DC_MAXEXTENT, &extent), 17u);
  EXPECT_EQ(extent, (Pair{3290, 4830}));

  // Limits that are not whole tenths round inwards, so that both extents are accepted.
  auto model = printer.Model();
  // These limits are in hundredths of a millimetre. The minimum rounds up, 905 to 91 and 1391 to
  // 140 tenths, and the maximum rounds down, 32909 to 3290 and 48301 to 4830.
  model->WidthMm = {905, 32909};
  model->LengthMm = {1391, 48301};
  DriverDevmode settings{};
  QueryMinExtent(&settings, model.get(), &extent);
  EXPECT_EQ(extent, (Pair{91, 140}));
  QueryMaxExtent(&settings, model.get(), &extent);
  EXPECT_EQ(extent, (Pair{3290, 4830}));
}

// Assembles a small device description with CRLF line ends. Both arguments are pasted in ahead of
// an End: line, so each has to be empty or made of complete lines that end in a newline.
std::string Epd(const std::string& logical, const std::string& physical) {
  return qdtest::Crlf(
      "Module:\n  DeviceName \"Small\"\n  GrafixDriver QD5293km.so\nEnd:\n"
      "Logical:\n" +
      logical +
      "End:\n"
      "Default:\n  PaperSize 9\n  Copies 1\n  DuplexUnit 1\nEnd:\n"
      "Physical:\n" +
      physical + "End:\n");
}

// Paper 77 has no physical entry and paper 9 has two, so five papers are counted but four pairs
// written. The vector of pairs has a sixth element of -1 to show a write past the count.
TEST(DeviceCapabilities, ASmallDescription) {
  PrinterOnCopy p(
      Epd("  List::PaperSize A4 9\n  List::PaperSize A3 8\n"
          "  List::PaperSize Odd 77\n  List::PaperSize Letter 1\n"
          "  List::PaperSize A5 11\n",
          "  PaperSize 9 2100 2970 0 0 0 0 0 0\n  PaperSize 8 2970 4200 0 0 0 0 0 0\n"
          "  PaperSize 9 1 1 1 1 1 1 1 1\n  PaperSize 1 2159 2794 0 0 0 0 0 0\n"
          "  PaperSize 11 1480 2100 0 0 0 0 0 0\n"));
  EXPECT_EQ(Items<WORD>(p.printer, DC_PAPERS), (std::vector<WORD>{9, 8, 77, 1, 11}));
  // A paper without a physical entry writes no pair (the next moves up); a paper with two
  // writes only the first, so no more pairs than papers are ever written.
  std::vector<Pair> sizes(6, Pair{-1, -1});
  EXPECT_EQ(Ask(p.printer, DC_PAPERSIZE, sizes.data()), 5u);
  EXPECT_EQ(sizes,
            (std::vector<Pair>{
                {2100, 2970}, {2970, 4200}, {2159, 2794}, {1480, 2100}, {-1, -1}, {-1, -1}}));
  EXPECT_EQ(Ask(p.printer, DC_COPIES), 0u) << "no Edit::Copies line";
  for (WORD index : {DC_BINS, DC_BINNAMES}) {
    WORD untouched = 0xABCD;
    EXPECT_EQ(Ask(p.printer, index, &untouched), 0u) << "no List::PrintSource lines";
    EXPECT_EQ(untouched, 0xABCD);
  }

  // Without paper lines the answer is 0 and the output keeps its -1, for the extents too.
  PrinterOnCopy empty(Epd("", ""));
  for (WORD index : {DC_PAPERS, DC_PAPERSIZE, DC_PAPERNAMES, DC_MINEXTENT, DC_MAXEXTENT}) {
    Pair untouched{-1, -1};
    EXPECT_EQ(Ask(empty.printer, index, &untouched), 0u) << "index " << index;
    EXPECT_EQ(untouched, (Pair{-1, -1})) << "index " << index;
  }
}

// A paper slot has 64 units and a bin slot 24, so the first halves hold 31 and 11 characters with
// a terminator. A name of exactly that length is kept whole, and one three characters longer is
// cut to it.
TEST(DeviceCapabilities, NamesEndWithinTheFirstHalfOfTheirSlot) {
  const std::string paper31(31, 'p');
  const std::string bin11(11, 'b');
  PrinterOnCopy p(Epd("  List::PaperSize \"" + paper31 +
                          "\" 9\n"
                          "  List::PaperSize \"" +
                          paper31 +
                          "xyz\" 8\n"
                          "  List::PrintSource \"" +
                          bin11 +
                          "\" 1\n"
                          "  List::PrintSource \"" +
                          bin11 +
                          "xyz\" 2\n"
                          "  List::PrintSource Short 3\n",
                      ""));
  // The filler 0xAAAA lets untouched units be told from cleared ones.
  std::vector<WCHAR> papers(2 * CCHPAPERNAME, 0xAAAA);
  ASSERT_EQ(Ask(p.printer, DC_PAPERNAMES, papers.data()), 2u);
  std::vector<WCHAR> bins(3 * CCHBINNAME, 0xAAAA);
  ASSERT_EQ(Ask(p.printer, DC_BINNAMES, bins.data()), 3u);
  struct Case {
    const WCHAR* slot;
    size_t units;
    std::string name;
  } cases[] = {{&papers[0], CCHPAPERNAME, paper31},
               {&papers[CCHPAPERNAME], CCHPAPERNAME, paper31},
               {&bins[0], CCHBINNAME, bin11},
               {&bins[CCHBINNAME], CCHBINNAME, bin11},
               {&bins[2 * CCHBINNAME], CCHBINNAME, "Short"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Slot(c.slot, c.units / 2), c.name);
    // The rest of the first half is cleared to zero, while the second half keeps the filler.
    for (size_t i = c.name.size(); i < c.units / 2; ++i) EXPECT_EQ(c.slot[i], 0) << i;
    for (size_t i = c.units / 2; i < c.units; ++i) EXPECT_EQ(c.slot[i], 0xAAAA) << i;
  }
}

}  // namespace device_capabilities_test
}  // namespace
