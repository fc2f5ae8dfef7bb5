// The stamp's lifetime in a job, through the processor's hooks: rendered at the watermark
// record, rendered anew at the first page after a settings change, destroyed by settings that
// switch it off and at the end of the job; a job whose printer context cannot be had prints
// without it.
#include <gtest/gtest.h>

#include <cstring>

#include "files.h"
#include "hooks/spl_context.h"
#include "platform/diagnostics.h"
#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/text.h"
#include "platform/wingdi.h"
#include "watermark_test_support.h"

namespace {
namespace watermark_lifetime_test {

// The cast is unchecked, so the type given as Proc has to match the exported function's real
// signature.
template <typename Proc>
Proc Hook(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// 1201 is one pixel more than 150 whole bytes, so the rows of the one-bit page bitmap need
// padding.
constexpr LONG kWidth = 1201;
constexpr LONG kLength = 1600;

// Drives the processor through the exported hooks of the loaded module and reads the stamp's state
// straight from the job's context. The helpers send records in the order a spooled document has
// them, so each test reads as a sequence of pages and settings changes.
class StampLifetime : public ::testing::Test {
 protected:
  // The print job with the recording output is started before the processor's job on the same
  // printer handle. A failed assertion here leaves the later members null, which TearDown allows
  // for.
  void SetUp() override {
    std::u16string path = platform::ToUtf16(qdtest::DriverDirectory() + "/RB3817um.so");
    module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr);
    StartDoc = Hook<DrvSplStartDocProc>(module, "DrvSplStartDoc");
    WritePrinterHook = Hook<DrvSplWritePrinterProc>(module, "DrvSplWritePrinter");
    StartPage = Hook<DrvSplStartPageProc>(module, "DrvSplStartPage");
    EndPage = Hook<DrvSplEndPageProc>(module, "DrvSplEndPage");
    EndDoc = Hook<DrvSplEndDocProc>(module, "DrvSplEndDoc");
    Close = Hook<DrvSplCloseProc>(module, "DrvSplClose");
    printerJob =
        platform::StartPrintJob(printer.handle(), qdtest::RecordingOutput(output), {}, nullptr);
    ASSERT_NE(printerJob, nullptr);
    settings = qdtest::DocumentSettings(printer);
    settings.dmPrivate.Stamp = 1;
    settings.dmPrivate.StampData = qdtest::PlainStamp(u"DRAFT", 48, 45, 1);
    // The live counts are taken after the printer's own job exists and just before StartDoc, so
    // whatever the processor's job creates counts above them and has to be gone again after Close.
    gdiObjects = platform::LiveGdiObjects();
    globalBlocks = platform::LiveGlobalBlocks();
    job = StartDoc(printer.handle(), 3);
    ASSERT_NE(job, nullptr);
  }
  // Runs after a failed SetUp too, hence the null checks. The library goes last because Close is
  // code inside it. A test that closes the job itself sets job to null, or it would be closed
  // twice here.
  void TearDown() override {
    if (job != nullptr) Close(job);
    if (printerJob != nullptr) platform::EndPrintJob(printerJob, nullptr);
    if (module != nullptr) FreeLibrary(module);
  }

  // Sends one record as a single write: the record's name for the id, followed directly by the
  // payload bytes. Each record is expected to be accepted, so every test that uses the helpers
  // checks this as well.
  void Record(LONG id, const void* payload = nullptr, size_t bytes = 0) {
    std::string record = qdtest::RecordName(id);
    record.append(static_cast<const char*>(payload), bytes);
    DWORD written = 0;
    EXPECT_TRUE(WritePrinterHook(job, record.data(), static_cast<DWORD>(record.size()), &written))
        << id;
  }
  void Settings(const DriverDevmode& s) { Record(SpoolRecord::Devmode, &s, sizeof s); }
  void Paper(const PaperInfo& p) { Record(SpoolRecord::PaperInfo, &p, sizeof p); }
  // The settings and paper records go before the watermark record because the stamp is rendered at
  // that record and needs both. With Stamp at 0 no watermark record is sent at all.
  void FirstPage(const DriverDevmode& s, const PaperInfo& p) {
    StartPage(job);
    Settings(s);
    Paper(p);
    if (s.dmPrivate.Stamp == 1) Record(SpoolRecord::Watermark);
    Record(SpoolRecord::StartDoc);
  }
  // Carries no watermark record, so a stamp that appears or changes on a later page was rendered
  // by the page start itself.
  void LaterPage(const PaperInfo& p) {
    EndPage(job);
    StartPage(job);
    Paper(p);
    Record(SpoolRecord::StartPage);
  }
  // Meant for the gap between EndPage and StartPage; the new settings follow the reset record at
  // once.
  void ChangeSettings(const DriverDevmode& s) {
    Record(SpoolRecord::ResetPage);
    Settings(s);
  }

  // The job handle is the address of the SplContext. The reference shows the live state after each
  // record, and must not be used once the job is closed.
  const WatermarkState& Watermark() const { return static_cast<SplContext*>(job)->watermark; }
  // The bitmap is top-down, so its header holds a negative height: -1600 is returned as 1600. The
  // header is copied out of the raw bytes instead of being read in place.
  LONG RenderedLength() const {
    BITMAPINFOHEADER header;
    std::memcpy(&header, Watermark().bitmapInfo, sizeof header);
    return -header.biHeight;
  }

  // Members are destroyed in reverse order, so the home directory, declared first, outlives the
  // printer stored after it.
  qdtest::TempHome home;
  qdtest::StoredPrinter printer{"Lifetime Printer", "", ""};
  std::shared_ptr<qdtest::RecordedOutput> output = std::make_shared<qdtest::RecordedOutput>();
  DriverDevmode settings{};
  PaperInfo paper = qdtest::StampPaper(kWidth, kLength, 128);
  size_t gdiObjects = 0;
  size_t globalBlocks = 0;
  HMODULE module = nullptr;
  HANDLE printerJob = nullptr;
  HANDLE job = nullptr;
  DrvSplStartDocProc StartDoc = nullptr;
  DrvSplWritePrinterProc WritePrinterHook = nullptr;
  DrvSplStartPageProc StartPage = nullptr;
  DrvSplEndPageProc EndPage = nullptr;
  DrvSplEndDocProc EndDoc = nullptr;
  DrvSplCloseProc Close = nullptr;
};

TEST_F(StampLifetime, RenderedAtTheWatermarkRecordAndKeptForLaterPages) {
  FirstPage(settings, paper);
  // The handle is kept by value, so a rendering that replaced the bitmap would show as a different
  // handle after the later pages.
  const HANDLE bitmap = Watermark().pageBitmap;
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(RenderedLength(), kLength);
  LaterPage(paper);
  LaterPage(paper);
  EXPECT_EQ(Watermark().pageBitmap, bitmap) << "no settings change: the same rendering";
}

TEST_F(StampLifetime, SettingsThatSwitchTheStampOffDestroyItAtOnce) {
  FirstPage(settings, paper);
  ASSERT_NE(Watermark().pageBitmap, nullptr);
  DriverDevmode off = settings;
  off.dmPrivate.Stamp = 0;
  EndPage(job);
  ChangeSettings(off);
  EXPECT_EQ(Watermark().pageBitmap, nullptr);
  EXPECT_EQ(Watermark().printerDC, nullptr);
  EXPECT_EQ(Watermark().bandBits, nullptr);
  StartPage(job);
  Paper(paper);
  Record(SpoolRecord::StartPage);
  EXPECT_EQ(Watermark().pageBitmap, nullptr) << "not rendered again without the stamp";
  // Closed inside the test, since the counts can only return to their starting values once the job
  // has given up its own objects.
  Close(job);
  job = nullptr;
  EXPECT_EQ(platform::LiveGdiObjects(), gdiObjects);
  EXPECT_EQ(platform::LiveGlobalBlocks(), globalBlocks);
}

TEST_F(StampLifetime, ASettingsChangeRendersTheStampAnewForTheNextPage) {
  FirstPage(settings, paper);
  ASSERT_NE(Watermark().pageBitmap, nullptr);
  DriverDevmode changed = settings;
  changed.dmPrivate.StampData = qdtest::PlainStamp(u"COPY", 60, 0, 3);
  EndPage(job);
  ChangeSettings(changed);
  EXPECT_EQ(RenderedLength(), kLength) << "the old stamp stays until the next page starts";
  // The length goes from 1600 to 2000, so the bitmap's header alone tells the old rendering from
  // the new one.
  PaperInfo longer = qdtest::StampPaper(kWidth, 2000, 128);
  StartPage(job);
  Paper(longer);
  Record(SpoolRecord::StartPage);
  ASSERT_NE(Watermark().pageBitmap, nullptr);
  EXPECT_EQ(RenderedLength(), 2000);
}

TEST_F(StampLifetime, ASettingsChangeThatSwitchesTheStampOnRendersIt) {
  DriverDevmode off = settings;
  off.dmPrivate.Stamp = 0;
  FirstPage(off, paper);
  EXPECT_EQ(Watermark().pageBitmap, nullptr);
  EndPage(job);
  // The settings alone render nothing; the bitmap is expected only after the next page has
  // started.
  ChangeSettings(settings);
  EXPECT_EQ(Watermark().pageBitmap, nullptr);
  StartPage(job);
  Paper(paper);
  Record(SpoolRecord::StartPage);
  EXPECT_NE(Watermark().pageBitmap, nullptr);
}

TEST_F(StampLifetime, TheEndOfTheJobFreesTheStamp) {
  FirstPage(settings, paper);
  ASSERT_NE(Watermark().pageBitmap, nullptr);
  // Shows that the stamp does raise the count, without which the equality after Close would prove
  // nothing.
  EXPECT_GT(platform::LiveGdiObjects(), gdiObjects);
  EndPage(job);
  Record(SpoolRecord::EndDoc);
  EXPECT_TRUE(EndDoc(job));
  Close(job);
  job = nullptr;
  EXPECT_EQ(platform::LiveGdiObjects(), gdiObjects);
  EXPECT_EQ(platform::LiveGlobalBlocks(), globalBlocks);
}

TEST_F(StampLifetime, WithoutAPrinterContextTheJobPrintsWithoutStamp) {
  DriverDevmode elsewhere = settings;
  // The whole field is cleared first, so that nothing of the old name can remain behind the new
  // one.
  std::memset(elsewhere.dmPublic.dmDeviceName, 0, sizeof elsewhere.dmPublic.dmDeviceName);
  platform::CopyWide(elsewhere.dmPublic.dmDeviceName, CCHDEVICENAME, u"Printer Not Here");
  FirstPage(elsewhere, paper);  // every record is still taken
  EXPECT_EQ(Watermark().pageBitmap, nullptr);
  EXPECT_EQ(Watermark().printerDC, nullptr);
  EndPage(job);
  Record(SpoolRecord::EndDoc);
  EXPECT_TRUE(EndDoc(job));
  Close(job);
  job = nullptr;
  EXPECT_FALSE(output->pieces.empty()) << "the document's commands went out";
}

}  // namespace watermark_lifetime_test
}  // namespace
