// The driver entry, the PDEV and what DrvEnablePDEV fills: page geometry, capability
// records, the rendering-engine binding; the private heap; band sizes; the dither brushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "band_surface.h"
#include "black_text.h"
#include "color_level.h"
#include "device_caps.h"
#include "dither.h"
#include "driver_entries.h"
#include "page_geometry.h"
#include "pdev.h"
#include "platform/diagnostics.h"
#include "platform/graphics_objects.h"
#include "platform/text.h"
#include "printer_fixture.h"
#include "shared/job_settings.h"
#include "vexor_binding.h"

namespace {

// A PDEV of the test printer, enabled with a record (none: the defaults) and disabled again.
class Pdev {
 public:
  // Follows the engine's sequence: create the device, enable the PDEV, then complete it if
  // enabling gave a handle. A refusal leaves the handle null, so a test has to check get() before
  // it uses the object.
  Pdev(const qdtest::TestPrinter& printer, const DriverDevmode* settings) {
    device_ = platform::CreateDevice(printer.handle());
    std::u16string name = platform::ToUtf16(qdtest::TestPrinter::kName);
    // The entry takes a writable pointer, so it gets a copy of the const settings. The whole
    // record is copied, not dmPublic alone, because the driver reads the private part too. The
    // copy ends with the constructor; later checks read the PDEV's own Devmode.
    DriverDevmode copy{};
    if (settings != nullptr) copy = *settings;
    dhpdev_ = DrvEnablePDEV(settings != nullptr ? &copy.dmPublic : nullptr, nullptr, 0, nullptr,
                            sizeof gdi, &gdi, sizeof devinfo, &devinfo, device_, name.data(),
                            printer.handle());
    if (dhpdev_ != nullptr) DrvCompletePDEV(dhpdev_, device_);
  }
  // Takes things down in reverse: surface, PDEV, device. DrvDisableSurface is called here even if
  // the test enabled no surface or has already disabled it, so the tests rely on the driver
  // accepting both.
  ~Pdev() {
    if (dhpdev_ != nullptr) {
      DrvDisableSurface(dhpdev_);
      DrvDisablePDEV(dhpdev_);
    }
    platform::DeleteDevice(device_);
  }
  // The handle given to the engine is the PDEV's address, so a cast is enough to look inside it.
  // The pointer dies with this object.
  PDEV* get() const { return reinterpret_cast<PDEV*>(dhpdev_); }
  DHPDEV handle() const { return dhpdev_; }

  // Zeroed before the constructor body runs, then passed to DrvEnablePDEV; a field the driver does
  // not write reads as zero.
  GDIINFO gdi{};
  DEVINFO devinfo{};

 private:
  HDEV device_ = nullptr;
  DHPDEV dhpdev_ = nullptr;
};

// Googletest builds a new fixture for each test, so a test starts with its own printer. The Pdev
// objects are locals of the test bodies and go before printer_, whose handle they were made with.
class PdevTest : public ::testing::Test {
 protected:
  // The job settings the driver settles on without an application's record.
  DriverDevmode Defaults() {
    // The record is copied out of a short-lived PDEV before that PDEV is disabled. If enabling
    // fails, the expectation marks the test as failed and a zeroed record lets it run on without a
    // null access.
    Pdev pdev(printer_, nullptr);
    EXPECT_NE(pdev.get(), nullptr);
    return pdev.get() != nullptr ? pdev.get()->Devmode : DriverDevmode{};
  }
  qdtest::TestPrinter printer_;
};

TEST(DriverEntry, TableAndVersions) {
  DRVENABLEDATA table{};
  // Three refusals: an interface version below the NT4 one, a size of 8 bytes that cannot hold the
  // record, and no record.
  EXPECT_FALSE(DrvEnableDriver(0x10000, sizeof table, &table));
  EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, 8, &table));
  EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, sizeof table, nullptr));
  // A later engine version, 0x30000, is accepted, yet the driver answers with its own, 0x20000.
  ASSERT_TRUE(DrvEnableDriver(0x30000, sizeof table, &table));
  EXPECT_EQ(table.iDriverVersion, 0x20000u);
  // Asserted, because the loop below indexes 23 entries of the driver's table.
  ASSERT_EQ(table.c, 23u);
  // The DDI index numbers in the order of the driver's table. The order is not numeric, for
  // instance 7 sits between 1 and 2, so a reordered table fails even with the same functions.
  const ULONG order[] = {0,  1,  7,  2,  3,  4,  35, 33, 57, 58, 32, 34,
                         24, 12, 19, 20, 18, 14, 15, 17, 13, 16, 23};
  for (ULONG i = 0; i < 23; ++i) {
    EXPECT_EQ(table.pdrvfn[i].iFunc, order[i]) << i;
    EXPECT_NE(table.pdrvfn[i].pfn, nullptr) << i;
  }
  EXPECT_EQ(table.pdrvfn[0].pfn, reinterpret_cast<PFN>(&DrvEnablePDEV));
}

TEST(PrivateHeap, BlocksAreZeroLinkedAndAllFreedWithTheHeap) {
  // The checks compare with the count at the start, so blocks that already exist do not matter.
  const size_t live = platform::LivePoolBlocks();
  HEAP* heap = HEAPCREATE();
  HEAP* other = HEAPCREATE();
  ASSERT_NE(heap, nullptr);
  auto* a = static_cast<BYTE*>(HEAPALLOC(heap, 64));
  auto* b = static_cast<BYTE*>(HEAPALLOC(heap, 3));
  void* c = HEAPALLOC(heap, 1000);
  void* foreign = HEAPALLOC(other, 8);
  ASSERT_TRUE(a && b && c && foreign);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(a[i], 0);
  // Two heaps and four blocks: a heap costs one pool block itself, and an allocation one more,
  // whether it asks for 3 bytes or 1000.
  EXPECT_EQ(platform::LivePoolBlocks(), live + 6);
  HEAPFREE(heap, b);
  EXPECT_EQ(platform::LivePoolBlocks(), live + 5);
  // Both calls have to find nothing: foreign belongs to the other heap, and b has already left
  // this one.
  HEAPFREE(heap, foreign);
  HEAPFREE(heap, b);
  EXPECT_EQ(platform::LivePoolBlocks(), live + 5) << "blocks not of the heap are left alone";
  std::u16string text = u"name";
  LPWSTR copy = HEAPCOPYTEXT(heap, text.c_str());
  EXPECT_EQ(std::u16string(copy), text);
  // a, c and the copied text were not freed one by one; destroying the heap has to give them back
  // along with the heap's own block. foreign goes with the other heap.
  HEAPDESTROY(heap);
  HEAPDESTROY(other);
  EXPECT_EQ(platform::LivePoolBlocks(), live);
}

TEST_F(PdevTest, SignaturesMakeAPdevValid) {
  Pdev pdev(printer_, nullptr);
  ASSERT_NE(pdev.get(), nullptr);
  EXPECT_TRUE(bValidatePDEV(pdev.get()));
  EXPECT_FALSE(bValidatePDEV(nullptr));
  // A byte copy carries both signatures and the same pointers as the live PDEV. It is passed only
  // to calls that have to refuse it, and it is not disabled, so nothing is released twice.
  PDEV copy;
  std::memcpy(&copy, pdev.get(), sizeof copy);
  copy.TailSignature = 0;
  EXPECT_FALSE(bValidatePDEV(&copy));
  // The tail is restored before the head is spoiled, so each check fails on one signature alone.
  copy.TailSignature = PDEV_SIGNATURE;
  copy.HeadSignature = 1;
  EXPECT_FALSE(bValidatePDEV(&copy));
  // The entries have to validate the handle: a surface request gets null, and a reset is refused
  // even though its second handle is valid.
  EXPECT_EQ(DrvEnableSurface(reinterpret_cast<DHPDEV>(&copy)), nullptr);
  EXPECT_FALSE(DrvResetPDEV(reinterpret_cast<DHPDEV>(&copy), pdev.handle()));
}

TEST_F(PdevTest, PageGeometryOfStandardCustomAndWidePapers) {
  // Paper sizes, margins and printable areas are in tenths of a millimetre, the last six values in
  // pixels. Conversion drops fractions: 50 tenths at 300 dpi are 59.05, so 59. For A4 the 600 dpi
  // figures are twice the 300 dpi ones: 2880 tenths give 3401 and 6802, where converting at 600
  // directly would give 6803.
  struct Case {
    const char* what;
    SHORT paper;
    SHORT width, length;
    // 1 is portrait, 2 landscape. The margins turn with the sheet: A4 leaves 2970 - 2880 - 50 = 40
    // below the portrait image, and that 40 becomes the left margin in landscape.
    SHORT orientation;
    SHORT resolution;
    // For the custom paper wider than the A3 Wide area, the printable width stops at 3078 and the
    // rest is split evenly: (3290 - 3078) / 2 = 106 on either side.
    LONG marginLeft, marginTop, printableWidth, printableLength;
    LONG marginLeftPixels, marginTopPixels, imageWidth, imageLength, pageWidth, pageLength;
  } cases[] = {
      {"A4 portrait 300", 9, 2100, 2970, 1, -2, 50, 50, 2000, 2880, 59, 59, 2362, 3401, 2480, 3507},
      {"A4 landscape 300", 9, 2100, 2970, 2, -2, 40, 50, 2880, 2000, 47, 59, 3401, 2362, 3507,
       2480},
      {"A4 portrait 600", 9, 2100, 2970, 1, -4, 50, 50, 2000, 2880, 118, 118, 4724, 6802, 4960,
       7014},
      {"A4 landscape 600", 9, 2100, 2970, 2, -4, 40, 50, 2880, 2000, 94, 118, 6802, 4724, 7014,
       4960},
      {"A3 Wide portrait 300", 270, 3290, 4830, 1, -2, 106, 50, 3078, 4730, 125, 59, 3635, 5586,
       3885, 5704},
      {"A3 Wide landscape 600", 270, 3290, 4830, 2, -4, 50, 106, 4730, 3078, 118, 250, 11172, 7270,
       11408, 7770},
      {"custom portrait 300", 256, 2100, 2529, 1, -2, 50, 50, 2000, 2439, 59, 59, 2362, 2880, 2480,
       2986},
      {"custom wider than A3 Wide's area, portrait 300", 256, 3290, 4830, 1, -2, 106, 50, 3078,
       4740, 125, 59, 3635, 5598, 3885, 5704},
      {"custom wider than A3 Wide's area, landscape 600", 256, 3290, 4830, 2, -4, 40, 106, 4740,
       3078, 94, 250, 11196, 7270, 11408, 7770},
  };
  DriverDevmode base = Defaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevmode settings = base;
    settings.dmPublic.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
    settings.dmPublic.dmPaperSize = c.paper;
    settings.dmPublic.dmPaperWidth = c.width;
    settings.dmPublic.dmPaperLength = c.length;
    settings.dmPublic.dmOrientation = c.orientation;
    // The paper code stands in both parts of the record. They are kept equal here, so the case
    // does not depend on which one the driver prefers.
    settings.dmPrivate.PaperSize = c.paper;
    settings.dmPrivate.PrintPaper = 290;  // on the document's own paper
    settings.dmPrivate.Resolution = c.resolution;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    const PaperInfo& p = pdev.get()->Paper;
    const bool landscape = c.orientation == 2;
    // The PDEV holds the sheet as turned, so landscape swaps width and length; the case table
    // keeps the portrait sizes.
    EXPECT_EQ(p.PaperWidth, landscape ? c.length : c.width);
    EXPECT_EQ(p.PaperLength, landscape ? c.width : c.length);
    EXPECT_EQ(p.Orientation, c.orientation);
    EXPECT_EQ(p.Resolution, c.resolution == -4 ? 600 : 300);
    // The unit is a ten-thousandth: 10000 is full size.
    EXPECT_EQ(p.Scaling, 10000);
    EXPECT_EQ(p.MarginLeft, c.marginLeft);
    EXPECT_EQ(p.MarginTop, c.marginTop);
    EXPECT_EQ(p.PrintableWidth, c.printableWidth);
    EXPECT_EQ(p.PrintableLength, c.printableLength);
    EXPECT_EQ(p.MarginLeftPixels, c.marginLeftPixels);
    EXPECT_EQ(p.MarginTopPixels, c.marginTopPixels);
    EXPECT_EQ(p.ImageWidthPixels, c.imageWidth);
    EXPECT_EQ(p.ImageLengthPixels, c.imageLength);
    EXPECT_EQ(p.PrintPaperWidth, c.imageWidth) << "printed on its own paper";
    EXPECT_EQ(p.PrintPaperLength, c.imageLength);
    EXPECT_EQ(p.PageWidthPixels, c.pageWidth);
    EXPECT_EQ(p.PageLengthPixels, c.pageLength);
    EXPECT_EQ(p.SurfaceWidth, c.imageWidth);
    EXPECT_EQ(p.PageCounter, 0);
    EXPECT_EQ(p.PlaneFlags, 0);
  }
}

TEST_F(PdevTest, NUpScalesToTheSheetsLayoutArea) {
  // The print paper values are the pixels one page may take on the sheet. When a page shrinks,
  // scaling is the smaller ratio in ten-thousandths: for A4 on A4, 1169 / 2362 gives 4949 and 1688
  // / 3401 gives 4963, so 4949. The image then takes the area's size: 1688 lines, not 3401 *
  // 0.4949 = 1683. The two-up row keeps 10000 and 3401 lines although the area has 3389.
  struct Case {
    const char* what;
    SHORT printPaper;
    BYTE layout;
    SHORT scaling;
    LONG printPaperWidth, printPaperLength, imageWidth, imageLength;
  } cases[] = {
      {"A4 on A3 two-up: no scaling", 8, 2, 10000, 2415, 3389, 2362, 3401},
      {"A4 on A3 four-up", 8, 4, 7100, 1682, 2415, 1682, 2415},
      {"A4 on A4 four-up", 9, 5, 4949, 1169, 1688, 1169, 1688},
  };
  DriverDevmode base = Defaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverDevmode settings = base;
    settings.dmPrivate.Resolution = RESOLUTION_300DPI;
    settings.dmPrivate.PrintPaper = c.printPaper;
    settings.dmPrivate.Layout = c.layout;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    const PaperInfo& p = pdev.get()->Paper;
    EXPECT_EQ(p.Scaling, c.scaling);
    EXPECT_EQ(p.PrintPaperWidth, c.printPaperWidth);
    EXPECT_EQ(p.PrintPaperLength, c.printPaperLength);
    EXPECT_EQ(p.ImageWidthPixels, c.imageWidth);
    EXPECT_EQ(p.ImageLengthPixels, c.imageLength);
    // The margin shrinks with the page, so the expected value is computed with the same scaling.
    EXPECT_EQ(p.MarginLeftPixels, MmToPixel(50, 300, c.scaling));
    EXPECT_EQ(pdev.get()->Devmode.dmPrivate.PrintPaper, c.printPaper);
    EXPECT_EQ(pdev.get()->Devmode.dmPrivate.Layout, c.layout);
  }
  // A custom size always prints one-up, unscaled.
  DriverDevmode custom = base;
  custom.dmPublic.dmPaperSize = 256;
  custom.dmPrivate.PaperSize = 256;
  custom.dmPrivate.Layout = 4;
  Pdev pdev(printer_, &custom);
  ASSERT_NE(pdev.get(), nullptr);
  // The layout in the PDEV's settings is corrected as well, so later readers of the record see
  // one-up and not the 4 asked for.
  EXPECT_EQ(pdev.get()->Devmode.dmPrivate.Layout, 1);
  EXPECT_EQ(pdev.get()->Paper.Scaling, 10000);
}

TEST_F(PdevTest, TonerSaveGivesColourWithoutTheBlackTextPlane) {
  DriverDevmode settings = Defaults();
  // 0 asks for the black-text plane and 1 does without it. Toner save overrides the 0, and the
  // stored setting has to follow, so that mode and record agree.
  settings.dmPrivate.SpecialText = 0;
  settings.dmPrivate.TonerSave = 1;
  Pdev pdev(printer_, &settings);
  ASSERT_NE(pdev.get(), nullptr);
  EXPECT_EQ(pdev.get()->Paper.PrintMode, PrintModes::Color600);
  EXPECT_EQ(pdev.get()->Devmode.dmPrivate.SpecialText, 1);
}

TEST_F(PdevTest, GdiInfoByPrintMode) {
  // The greyscale modes 26 and 12 still describe a 24-bit device; of these rows only mode 8 is a
  // 1-bit device with two colours.
  struct Case {
    SHORT color;
    SHORT resolution;
    SHORT mode;
    ULONG bits, colours, logPixels, patternSize, primaryOrder, outputFormat;
    LONG redX;  // the job's own halftone description only in the monochrome modes
  } cases[] = {
      {2, -4, 5, 24, 0x1000000, 600, 15, 4, 6, 6810},
      {2, -1, 3, 24, 0x1000000, 300, 7, 4, 6, 6810},
      {1, -1, 26, 24, 0x1000000, 300, 7, 0, 6, 6810},
      {1, -4, 12, 24, 0x1000000, 600, 15, 0, 6, 6810},
      {1, -2, 8, 1, 2, 300, 3, 0, 0, 1234},
  };
  DriverDevmode base = Defaults();
  // A value unlike the 6810 of the other rows shows which halftone description is reported: the
  // job's 1234 has to appear for mode 8 alone.
  base.dmPrivate.DevHTInfo.ColorInfo.Red.x = 1234;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DriverDevmode settings = base;
    settings.dmPublic.dmColor = c.color;
    settings.dmPrivate.Resolution = c.resolution;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    const PaperInfo& p = pdev.get()->Paper;
    ASSERT_EQ(p.PrintMode, c.mode);
    const GDIINFO& g = pdev.gdi;
    EXPECT_EQ(g.ulVersion, 0x400u);
    EXPECT_EQ(g.ulTechnology, 2u);
    // Millimetres of A4's printable area, 2000 by 2880 tenths, whatever the resolution.
    EXPECT_EQ(g.ulHorzSize, 200u);
    EXPECT_EQ(g.ulVertSize, 288u);
    EXPECT_EQ(g.ulHorzRes, static_cast<ULONG>(p.ImageWidthPixels));
    EXPECT_EQ(g.ulVertRes, static_cast<ULONG>(p.ImageLengthPixels));
    EXPECT_EQ(g.cBitsPixel, c.bits);
    EXPECT_EQ(g.cPlanes, 1u);
    EXPECT_EQ(g.ulNumColors, c.colours);
    EXPECT_EQ(g.ulLogPixelsX, c.logPixels);
    EXPECT_EQ(g.ulLogPixelsY, c.logPixels);
    EXPECT_EQ(g.ulAspectX, c.logPixels);
    // The diagonal of a square aspect in whole numbers, with 1.414 for the root of two: 600 gives
    // 848, 300 gives 424.
    EXPECT_EQ(g.ulAspectXY, c.logPixels * 1414 / 1000);
    // A style step is a twenty-fifth of an inch: 24 pixels at 600 dpi, 12 at 300.
    EXPECT_EQ(g.denStyleStep, static_cast<LONG>(c.logPixels / 25));
    EXPECT_EQ(g.xStyleStep, 1);
    EXPECT_EQ(g.flTextCaps, 0x19F7u);
    // Offset and physical size describe the whole sheet, while ulHorzRes and ulVertRes cover the
    // printable image that begins at the offset.
    EXPECT_EQ(g.ptlPhysOffset.x, p.MarginLeftPixels);
    EXPECT_EQ(g.ptlPhysOffset.y, p.MarginTopPixels);
    EXPECT_EQ(g.szlPhysSize.cx, p.PageWidthPixels);
    EXPECT_EQ(g.szlPhysSize.cy, p.PageLengthPixels);
    EXPECT_EQ(g.ciDevice.Red.x, c.redX);
    EXPECT_EQ(g.ciDevice.MagentaInCyanDye, 1422);
    EXPECT_EQ(g.ulPrimaryOrder, c.primaryOrder);
    EXPECT_EQ(g.ulHTPatternSize, c.patternSize);
    EXPECT_EQ(g.ulHTOutputFormat, c.outputFormat);
    EXPECT_EQ(g.flHTFlags, 1u);
  }
}

TEST_F(PdevTest, GdiInfoCopiesNoMoreThanAsked) {
  Pdev pdev(printer_, nullptr);
  ASSERT_NE(pdev.get(), nullptr);
  // Eight spare bytes behind the record, filled with 0xAB, show a write past its end.
  BYTE buffer[sizeof(GDIINFO) + 8];
  std::memset(buffer, 0xAB, sizeof buffer);
  // A request for 12 bytes may fill bytes 0 to 11; byte 12 keeps its fill. The later request for
  // 4096 is limited by the record's own size instead.
  FillGdiInfo(pdev.get(), 12, reinterpret_cast<GDIINFO*>(buffer));
  EXPECT_EQ(buffer[12], 0xAB);
  ULONG version = 0;
  std::memcpy(&version, buffer, 4);
  EXPECT_EQ(version, 0x400u);
  FillGdiInfo(pdev.get(), 4096, reinterpret_cast<GDIINFO*>(buffer));
  EXPECT_EQ(buffer[sizeof(GDIINFO)], 0xAB) << "at most the record";
}

TEST_F(PdevTest, DevInfoPaletteAndCapabilitiesByPrintMode) {
  struct Case {
    SHORT color;
    SHORT resolution;
    // Switching EMFSpool off adds 0x2000 to the capabilities: 0x10E becomes 0x210E in the first
    // two rows.
    LONG emfSpool;
    FLONG caps;
    ULONG ditherFormat;
    USHORT ditherCell;
    ULONG deviceRed;  // pure red (RGB value 0x0000FF) in the device's colours
  } cases[] = {
      {2, -4, 1, 0x10E, BMF_24BPP, 0, 0xFF0000},
      {2, -4, 0, 0x210E, BMF_24BPP, 0, 0xFF0000},
      {1, -4, 1, 0x10E, BMF_24BPP, 0, 0x0000FF},
      {1, -2, 1, 0x80053E, BMF_1BPP, 8, 0},
  };
  DriverDevmode base = Defaults();
  // Translating from a plain RGB palette into hpalDefault shows the device's colour order. Red
  // 0x0000FF turns into 0xFF0000 in the colour mode, stays as it is in the greyscale mode, and
  // becomes index 0 in the 1-bit mode, where white is index 1.
  HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
  for (const Case& c : cases) {
    DriverDevmode settings = base;
    settings.dmPublic.dmColor = c.color;
    settings.dmPrivate.Resolution = c.resolution;
    settings.dmPrivate.EMFSpool = c.emfSpool;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    const DEVINFO& d = pdev.devinfo;
    EXPECT_EQ(d.flGraphicsCaps, c.caps);
    EXPECT_EQ(d.iDitherFormat, c.ditherFormat);
    EXPECT_EQ(d.cxDither, c.ditherCell);
    EXPECT_EQ(d.cyDither, c.ditherCell);
    EXPECT_EQ(d.cFonts, 0u);
    EXPECT_EQ(d.lfDefaultFont.lfFaceName[0], 0);
    ASSERT_NE(d.hpalDefault, nullptr);
    EXPECT_EQ(d.hpalDefault, pdev.get()->Palette);
    XLATEOBJ* x = platform::CreateXlateObj(rgb, d.hpalDefault);
    EXPECT_EQ(XLATEOBJ_iXlate(x, 0x0000FF), c.deviceRed);
    EXPECT_EQ(XLATEOBJ_iXlate(x, 0xFFFFFF), c.ditherCell == 8 ? 1u : 0xFFFFFFu);
    platform::DeleteXlateObj(x);
  }
  EngDeletePalette(rgb);
}

TEST_F(PdevTest, EveryBlockGoesBackWhenThePdevIsDisabled) {
  // Taken before the inner block and compared after it, because the Pdev destructor has to run in
  // between.
  const size_t live = platform::LivePoolBlocks();
  {
    Pdev pdev(printer_, nullptr);
    ASSERT_NE(pdev.get(), nullptr);
    ASSERT_NE(DrvEnableSurface(pdev.handle()), nullptr);
    // Without this the last check would pass even if nothing had come from the pool.
    EXPECT_GT(platform::LivePoolBlocks(), live);
  }
  EXPECT_EQ(platform::LivePoolBlocks(), live);
}

TEST_F(PdevTest, TheRenderingEngineIsBoundByItsEighteenNames) {
  Pdev pdev(printer_, nullptr);
  ASSERT_NE(pdev.get(), nullptr);
  PDEV* p = pdev.get();
  ASSERT_NE(p->EngineModule, nullptr);
  // Engine is read as a plain array of pointers. That works while its members are function
  // pointers laid out in the order of lpFunctionName; a member added or moved in one has to be
  // changed in the other.
  const auto* slots = reinterpret_cast<const PVOID*>(&p->Engine);
  for (size_t i = 0; i < VEXOR_FUNCTION_COUNT; ++i) {
    EXPECT_EQ(slots[i],
              EngFindImageProcAddress(p->EngineModule, const_cast<LPSTR>(lpFunctionName[i])))
        << lpFunctionName[i];
    // The names ascend strictly in strcmp order, so none appears twice. The first has no
    // predecessor to compare with.
    if (i > 0) {
      EXPECT_LT(std::strcmp(lpFunctionName[i - 1], lpFunctionName[i]), 0);
    }
  }
  // Starts from settings the driver has already settled, then picks the 1-bit mode: monochrome at
  // 300 dpi.
  DriverDevmode mono = p->Devmode;
  mono.dmPublic.dmColor = 1;
  mono.dmPrivate.Resolution = RESOLUTION_300DPI;
  Pdev monoPdev(printer_, &mono);
  ASSERT_NE(monoPdev.get(), nullptr);
  EXPECT_EQ(monoPdev.get()->EngineModule, nullptr) << "the monochrome modes load no engine";
}

TEST_F(PdevTest, SurfaceBandsOnlyWhenThePageIsLongerThanTheBand) {
  // bandHeight is the number of lines that fit the band buffer, or the page length if the whole
  // page fits. The 1-bit mode needs 296 bytes a line, so 7080 lines would fit; the page has 3401
  // and gets a surface without banding.
  struct Case {
    SHORT color;
    SHORT resolution;
    bool banding;
    LONG bandHeight;
  } cases[] = {{2, -4, true, 144}, {2, -2, true, 288}, {1, -1, true, 880}, {1, -2, false, 3401}};
  DriverDevmode base = Defaults();
  for (const Case& c : cases) {
    DriverDevmode settings = base;
    settings.dmPublic.dmColor = c.color;
    settings.dmPrivate.Resolution = c.resolution;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    HSURF surface = DrvEnableSurface(pdev.handle());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(platform::IsBandingSurface(surface) != 0, c.banding);
    EXPECT_EQ(platform::SurfaceHooks(surface), 0x4FBu);
    EXPECT_EQ(pdev.get()->Paper.BandHeight, c.bandHeight);
    EXPECT_TRUE(pdev.get()->StateFlags & PDEV_SURFACE_ENABLED);
    // Disabling has to clear the enabled bit and set the disabled one. The Pdev destructor then
    // disables the surface a second time.
    DrvDisableSurface(pdev.handle());
    EXPECT_EQ(pdev.get()->StateFlags & (PDEV_SURFACE_ENABLED | PDEV_SURFACE_DISABLED),
              PDEV_SURFACE_DISABLED);
  }
}

TEST(BandSize, StridesAndBandLines) {
  // Lines are padded to four bytes: 5 pixels of 3 bytes make 15, padded to 16. 2362 one-bit pixels
  // need 295.25 bytes, rounded up to 296, which is already a multiple of four.
  EXPECT_EQ(ColorBandStride(1), 4);
  EXPECT_EQ(ColorBandStride(5), 16);
  EXPECT_EQ(ColorBandStride(1001), 3004);
  EXPECT_EQ(GrayBandStride(5), 8);
  EXPECT_EQ(GrayBandStride(8), 8);
  EXPECT_EQ(MonoBandStride(2362), 296);
  EXPECT_EQ(MonoBandStride(1), 4);
  // The figures follow from a buffer of 2097152 bytes divided by the stride and rounded down to a
  // multiple of 8: 2097152 / 7088 gives 295, so 288. A single line of 2097152 bytes would fit, but
  // 1 rounds down to 0. A stride of 0 has to give 0, not a division by zero.
  struct Case {
    LONG stride;
    LONG lines;
  } cases[] = {{7088, 288}, {14172, 144}, {2096, 1000}, {1744, 1200}, {296, 7080},
               {2364, 880}, {4, 524288},  {2097152, 0}, {3000000, 0}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BandLines(c.stride), c.lines) << c.stride;
    EXPECT_EQ(c.lines % 8, 0);
    // Multiplied in 64 bits, so an oversized result shows up as a failure and not as a wrapped
    // number.
    EXPECT_LE(int64_t{c.lines} * c.stride, BAND_BUFFER_LIMIT);
  }
}

TEST(DitherPatterns, EachLevelHasItsShareOfWhitePixelsAndGrowsFromTheLast) {
  // 64 pixels share 256 levels, so a new white pixel comes with every fourth level: levels 0 to 2
  // have none, 3 has one, 128 has 32 and 255 has 64.
  for (int b = 0; b < 256; ++b) {
    int white = 0;
    for (int r = 0; r < 8; ++r) {
      white += std::popcount(static_cast<unsigned>(DithPattern[b][r]));
      if (b > 0) {
        // The previous level's bits must be contained in this one's, so a lighter grey adds white
        // pixels and moves none.
        EXPECT_EQ(DithPattern[b][r] & DithPattern[b - 1][r], DithPattern[b - 1][r]);
      }
    }
    EXPECT_EQ(white, (b + 1) / 4) << b;
  }
  EXPECT_EQ(DithPattern[3][0], 0x01) << "the first white pixel is numbered 1: row 0, column 7";
  EXPECT_EQ(DithPattern[255][4], 0xFF);
}

TEST_F(PdevTest, DitherColorUsesTheGammaRowOfTheSettings) {
  ULONG out[8];
  // Pure white and pure black go back to the engine as DCR_HALFTONE; the greys below return
  // DCR_DRIVER with a pattern in out.
  EXPECT_EQ(DrvDitherColor(nullptr, DM_MONOCHROME, 0xFFFFFF, out), DCR_HALFTONE);
  EXPECT_EQ(DrvDitherColor(nullptr, DM_MONOCHROME, 0x000000, out), DCR_HALFTONE);

  DriverDevmode settings = Defaults();
  settings.dmPublic.dmColor = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;
  // The gamma row is 10 plus the step, with the step held between -10 and 10: 3 gives row 13, -10
  // row 0, and 50 row 20. With GammaEnable off the step of 5 is ignored and row 10 serves.
  struct Case {
    LONG enable;
    SHORT step;
    int row;
  } cases[] = {{0, 5, 10}, {1, 3, 13}, {1, -10, 0}, {1, 50, 20}};
  for (const Case& c : cases) {
    settings.dmPrivate.CustomColor1.GammaEnable = c.enable;
    settings.dmPrivate.CustomColor1.GammaStep = c.step;
    Pdev pdev(printer_, &settings);
    ASSERT_NE(pdev.get(), nullptr);
    // A row has 256 entries, one per grey level; 128 is the level of the colour 0x808080 passed
    // below.
    const BYTE level = pdev.get()->GammaTable[c.row * 256 + 128];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(DrvDitherColor(pdev.handle(), DM_MONOCHROME, 0x808080, out), DCR_DRIVER);
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(out[r] & 0xFF, DithPattern[level][r]) << c.step << " row " << r;
      EXPECT_EQ(out[r] >> 8, 0xEEEEEEu) << "only the lowest byte is written";
    }
  }
  // Without a PDEV the grey level is used as it is.
  ASSERT_EQ(DrvDitherColor(nullptr, DM_MONOCHROME, 0x808080, out), DCR_DRIVER);
  EXPECT_EQ(out[0] & 0xFF, DithPattern[128][0]);
}

TEST_F(PdevTest, GammaTableIsReadFromTheDriverDirectory) {
  Pdev pdev(printer_, nullptr);
  ASSERT_NE(pdev.get(), nullptr);
  const BYTE* table = pdev.get()->GammaTable;
  // Checks that something was loaded, not what it is: a table of nothing but zeros fails.
  EXPECT_NE(std::count(table, table + GAMMA_TABLE_SIZE, 0), static_cast<long>(GAMMA_TABLE_SIZE));
  EXPECT_EQ(pdev.get()->ColorAdjustment.caRedGamma, 6000);
  EXPECT_EQ(pdev.get()->ColorAdjustment.caReferenceWhite, 10000);
}

TEST(BlackText, MixToRop4) {
  // The low byte of a mix is the foreground's and the high byte the background's, and the result
  // keeps that order: 0x0601 gives 0x55 for R2_NOT in the high byte and 0x00 for R2_BLACK in the
  // low one.
  EXPECT_EQ(MixToRop4(0x0D0D), 0xF0F0u);
  EXPECT_EQ(MixToRop4(0x1010), 0xFFFFu);
  EXPECT_EQ(MixToRop4(0x0601), 0x5500u);
  EXPECT_EQ(MixToRop4(0x0B0B), 0xAAAAu);
  RECTL a{0, 10, 100, 50};
  RECTL b{20, 0, 200, 40};
  // The intersection: the larger left and top, the smaller right and bottom.
  RECTL both = CorrectRect(a, b);
  EXPECT_EQ(both.left, 20);
  EXPECT_EQ(both.top, 10);
  EXPECT_EQ(both.right, 100);
  EXPECT_EQ(both.bottom, 40);
}

// The erase paints white where the rectangle meets the clip region, and nowhere else.
TEST(BlackText, EraseCoversTheRectangleWithinTheClip) {
  HBITMAP bitmap = EngCreateBitmap({64, 8}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);  // all black
  // Apart from the text surface this PDEV stays in its initial state, which is enough for the
  // erase.
  auto pdev = std::make_unique<PDEV>();
  pdev->BlackTextSurface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  ASSERT_NE(pdev->BlackTextSurface, nullptr);
  // Writes a row as 64 digits, 1 for white. The leftmost pixel of a byte is its highest bit, hence
  // 0x80 shifted right by the column within the byte.
  auto row = [&](LONG y) {
    std::string bits;
    const BYTE* line = static_cast<const BYTE*>(pdev->BlackTextSurface->pvScan0) +
                       y * pdev->BlackTextSurface->lDelta;
    for (int x = 0; x < 64; ++x) bits += (line[x / 8] & (0x80 >> (x % 8))) != 0 ? '1' : '0';
    return bits;
  };
  CLIPOBJ* clip = EngCreateClip();
  // Within the rectangle, columns 4 to 47 of rows 1 and 2, the first two parts give columns 4 to 7
  // and 16 to 23 on both rows. The third begins at row 2 and adds columns 40 to 47 there alone.
  const RECTL parts[] = {{0, 0, 8, 8}, {16, 0, 24, 4}, {40, 2, 64, 8}};
  ASSERT_TRUE(platform::SetClipRegion(clip, parts, 3));
  ASSERT_EQ(clip->iDComplexity, DC_COMPLEX);
  const RECTL rect{4, 1, 48, 3};
  WithoutBlackText(pdev.get(), &rect, clip);
  const std::string none(64, '0');
  EXPECT_EQ(row(0), none);
  EXPECT_EQ(row(1), std::string(4, '0') + "1111" + std::string(8, '0') + std::string(8, '1') +
                        std::string(48 - 24, '0') + std::string(16, '0'));
  EXPECT_EQ(row(2), std::string(4, '0') + "1111" + std::string(8, '0') + std::string(8, '1') +
                        std::string(16, '0') + std::string(8, '1') + std::string(16, '0'));
  EXPECT_EQ(row(3), none);

  CLIPOBJ* box = EngCreateClip();
  box->iDComplexity = DC_RECT;
  // Reaches past the 64 by 8 bitmap, so the erase has to stop at its edges: on row 7, columns 60
  // to 63.
  box->rclBounds = {60, 5, 100, 100};
  WithoutBlackText(pdev.get(), nullptr, box);
  EXPECT_EQ(row(7), std::string(60, '0') + "1111") << "no rectangle: the clip region";
  EngDeleteClip(box);
  EngDeleteClip(clip);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}

// Under no clip the rectangle is erased; under a trivial or a rectangle clip the rectangle
// within the clip's bounds.
TEST(BlackText, EraseUnderASimpleClipKeepsToItsBounds) {
  struct Case {
    const char* name;
    bool clipped;
    BYTE complexity;
    RECTL bounds;
    LONG from, to;  // the columns erased on row 2
  };
  const Case cases[] = {
      {"no clip", false, 0, {}, 4, 48},
      {"trivial clip", true, DC_TRIVIAL, {0, 0, 40, 8}, 4, 40},
      {"rectangle clip", true, DC_RECT, {10, 0, 30, 8}, 10, 30},
  };
  for (const Case& c : cases) {
    HBITMAP bitmap = EngCreateBitmap({64, 8}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);  // all black
    auto pdev = std::make_unique<PDEV>();
    pdev->BlackTextSurface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    ASSERT_NE(pdev->BlackTextSurface, nullptr);
    CLIPOBJ* clip = nullptr;
    if (c.clipped) {
      clip = EngCreateClip();
      clip->iDComplexity = c.complexity;
      clip->rclBounds = c.bounds;
    }
    const RECTL rect{4, 1, 48, 3};
    WithoutBlackText(pdev.get(), &rect, clip);
    const BYTE* line = static_cast<const BYTE*>(pdev->BlackTextSurface->pvScan0) +
                       2 * pdev->BlackTextSurface->lDelta;
    for (LONG x = 0; x < 64; ++x) {
      const bool white = (line[x / 8] & (0x80 >> (x % 8))) != 0;
      // Right edges are exclusive: the rectangle's 4 to 48 cut by bounds of 10 to 30 erases
      // columns 10 to 29.
      EXPECT_EQ(white, x >= c.from && x < c.to) << c.name << ", column " << x;
    }
    if (clip != nullptr) EngDeleteClip(clip);
    EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  }
}

TEST(ColorLevel, TablesStretchTheFrequentRange) {
  ULONG counts[256] = {};
  BYTE table[256];
  // These levels sit exactly at the threshold of 3, which is not enough: a level has to exceed it.
  // Levels 0 and 255 are far above, yet the table stays unchanged, so they do not count as ends of
  // the range.
  for (int v = 1; v <= 254; ++v) counts[v] = 3;
  counts[0] = 1000;
  counts[255] = 1000;
  BuildLevelTable(counts, 3, table);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(table[v], v) << "no lo: unchanged";
  // 4 exceeds the threshold, so the range runs from 20 to 220. Inside it a level v becomes (v -
  // 20) * 255 / 200 in whole numbers: 120 gives 127 and 219 gives 253.
  counts[20] = 4;
  counts[220] = 4;
  BuildLevelTable(counts, 3, table);
  EXPECT_EQ(table[19], 0);
  EXPECT_EQ(table[20], 0);
  EXPECT_EQ(table[120], 100 * 255 / 200);
  EXPECT_EQ(table[219], 199 * 255 / 200);
  EXPECT_EQ(table[220], 255);
  // Leaves 20 as both the lowest and the highest frequent level. The range is then 0 wide, and the
  // table has to become a step at 20 instead of dividing by that width.
  counts[220] = 0;
  BuildLevelTable(counts, 3, table);
  EXPECT_EQ(table[19], 0);
  EXPECT_EQ(table[20], 255) << "lo equal to hi";
}

TEST_F(PdevTest, OnlyTrueColourSourcesGetALevelCopy) {
  DriverDevmode settings = Defaults();
  settings.dmPrivate.ColorLevel = 3;
  Pdev pdev(printer_, &settings);
  ASSERT_NE(pdev.get(), nullptr);
  struct Case {
    ULONG format;
    bool copied;
  } cases[] = {{BMF_8BPP, false}, {BMF_16BPP, false}, {BMF_24BPP, true}, {BMF_32BPP, true}};
  for (const Case& c : cases) {
    HBITMAP bitmap = EngCreateBitmap({10, 10}, 0, c.format, 0, nullptr);
    SURFOBJ* source = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    // Returns either the source itself or a separate copy. The two are therefore released apart:
    // the copy through DeleteColorLevelSurface, the source by the test.
    SURFOBJ* used = CreateColorLevelSurface(pdev.get(), source, nullptr);
    EXPECT_EQ(used != source, c.copied) << c.format;
    if (c.copied) {
      EXPECT_EQ(used->lDelta, source->lDelta) << "same stride and direction";
      EXPECT_EQ(used->iBitmapFormat, c.format);
    }
    // Also called after the 8 and 16 bit cases, where no copy was made, so it has to cope with
    // having nothing to delete.
    DeleteColorLevelSurface(pdev.get());
    EXPECT_EQ(pdev.get()->LevelBitmap, nullptr);
    EngUnlockSurface(source);
    EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
  }
  // Changed in the live PDEV: the setting is read at the call, not fixed when the PDEV was
  // enabled.
  pdev.get()->Devmode.dmPrivate.ColorLevel = 4;
  HBITMAP bitmap = EngCreateBitmap({10, 10}, 0, BMF_24BPP, 0, nullptr);
  SURFOBJ* source = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  EXPECT_EQ(CreateColorLevelSurface(pdev.get(), source, nullptr), source) << "4 counts as off";
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}

}  // namespace
