// The hooks called one by one, as the spooler calls them, on a printer whose job output takes
// the processor's WritePrinter calls: what the platform's job does not show by itself (writes
// after an abort, the end of a document with nothing pending, handles that are no job).
#include <gtest/gtest.h>

#include <cstring>

#include "files.h"
#include "hooks/spl_context.h"
#include "platform/kernel32.h"
#include "platform/text.h"
#include "spool_hooks_support.h"

namespace {

// Loads the processor library, looks up its hooks by name and calls them without the platform's
// job in between. A write goes through the hook into the processor's output buffer, and reaches
// the recorded pieces only when the processor hands that buffer to WritePrinter. The tests
// therefore watch three things together: the hook's answer, its written count and the pieces. The
// printer's job has to be running before the processor's job starts, and outlives it.
template <typename Proc>
Proc Hook(HMODULE module, const char* name) {
  // The cast is unchecked, so Proc has to match the signature of the export called name.
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

class SpoolHooksDirect : public ::testing::Test {
 protected:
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
    Abort = Hook<DrvSplAbortProc>(module, "DrvSplAbort");
    // The printer's job takes what the processor hands to WritePrinter.
    printerJob =
        platform::StartPrintJob(printer.handle(), qdtest::RecordingOutput(output), {}, nullptr);
    ASSERT_NE(printerJob, nullptr);
    job = StartDoc(printer.handle(), 7);
    ASSERT_NE(job, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp halfway, hence the null checks. The
    // processor's job closes first, while the printer's job can still take output, and the library
    // goes last because the hook pointers lead into it.
    if (job != nullptr) Close(job);
    if (printerJob != nullptr) platform::EndPrintJob(printerJob, nullptr);
    if (module != nullptr) FreeLibrary(module);
  }

  // Success and count are separate answers: TRUE with a count of 0 means the bytes were taken but
  // nothing has been handed over yet.
  BOOL Write(const std::string& bytes, DWORD* written) {
    return WritePrinterHook(job, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                            written);
  }
  // Name and payload go out in a single write. The count is left unchecked, since it depends on
  // the state of the output buffer.
  void Record(LONG id, const void* payload, size_t bytes) {
    DWORD written = 0;
    std::string record = qdtest::RecordName(id);
    record.append(static_cast<const char*>(payload), bytes);
    EXPECT_TRUE(Write(record, &written)) << id;
  }

  qdtest::TempHome home;
  qdtest::StoredPrinter printer{"Direct Printer", "", ""};
  std::shared_ptr<qdtest::RecordedOutput> output = std::make_shared<qdtest::RecordedOutput>();
  HMODULE module = nullptr;
  // Two different handles: printerJob is the platform's job that receives output, job is what the
  // processor's StartDoc returned and what the hooks expect.
  HANDLE printerJob = nullptr;
  HANDLE job = nullptr;
  DrvSplStartDocProc StartDoc = nullptr;
  DrvSplWritePrinterProc WritePrinterHook = nullptr;
  DrvSplStartPageProc StartPage = nullptr;
  DrvSplEndPageProc EndPage = nullptr;
  DrvSplEndDocProc EndDoc = nullptr;
  DrvSplCloseProc Close = nullptr;
  DrvSplAbortProc Abort = nullptr;
};

TEST_F(SpoolHooksDirect, AfterAnAbortEveryWriteIsTakenAndNothingIsPrinted) {
  DriverDevmode settings = qdtest::DocumentSettings(printer);
  PaperInfo paper = qdtest::A4Paper();
  ASSERT_TRUE(StartPage(job));
  Record(SpoolRecord::Devmode, &settings, sizeof settings);
  Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
  Record(SpoolRecord::StartDoc, nullptr, 0);
  EXPECT_TRUE(Abort(job));
  const std::string writes[] = {qdtest::RecordName(SpoolRecord::EndPage), "pass-through data",
                                qdtest::RecordName(SpoolRecord::ImageSize) + "garbage",
                                std::string(700000, 'x'), ""};
  for (const std::string& w : writes) {
    // A value no write can leave by chance: the hook has to set the count itself, even to 0 for
    // the empty write.
    DWORD written = 12345;
    EXPECT_TRUE(Write(w, &written));
    EXPECT_EQ(written, w.size());
  }
  EXPECT_TRUE(EndPage(job));
  Close(job);
  // Keeps TearDown from closing the same job twice. The output is checked after the close, so
  // closing must not hand over the start of the document either.
  job = nullptr;
  EXPECT_TRUE(output->pieces.empty()) << "not even the start of the document";
}

TEST_F(SpoolHooksDirect, EndOfDocumentHandsOverWhatIsPendingAndFailsWithNothing) {
  EXPECT_FALSE(EndDoc(job)) << "nothing pending";
  EXPECT_TRUE(output->pieces.empty());
  DWORD written = 1;
  EXPECT_TRUE(Write("printer data", &written));
  EXPECT_EQ(written, 0u) << "kept in the buffer";
  EXPECT_TRUE(EndDoc(job));
  EXPECT_EQ(output->pieces, std::vector<std::string>{"printer data"});
  EXPECT_FALSE(EndDoc(job)) << "handed over once";
}

// The end record of a band sends the band's image commands into the output buffer; it reports
// written only when that emptied the buffer, as much as WritePrinter took.
TEST_F(SpoolHooksDirect, AnEndOfImageRecordReportsWhatTheFullOutputBufferHandedOver) {
  DriverDevmode settings = qdtest::DocumentSettings(printer);
  settings.dmPrivate.Compress = 0;
  PaperInfo paper = qdtest::A4Paper();
  ASSERT_TRUE(StartPage(job));
  Record(SpoolRecord::Devmode, &settings, sizeof settings);
  Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
  Record(SpoolRecord::StartDoc, nullptr, 0);
  // Each band of 8 grey lines sends one block row: 28 + 17,472 bytes.
  const ImageSizeRecord size{8 * 14884, 8};
  const std::string line(14884, '\x20');
  DWORD written = 0;
  int bands = 0;
  // The count tested here is the one of the end record, which overwrites those of the lines;
  // Record uses a count of its own, so NextBand does not disturb it. The limit of 40 ends the loop
  // if the buffer is never handed over.
  while (written == 0 && bands < 40) {
    Record(SpoolRecord::ImageSize, &size, sizeof size);
    Record(SpoolRecord::ColorImage, nullptr, 0);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Write(line, &written));
    ASSERT_TRUE(Write(qdtest::RecordName(SpoolRecord::ColorImageEnd), &written));
    ++bands;
    if (written == 0) {
      EXPECT_TRUE(output->pieces.empty());
    }
    Record(SpoolRecord::NextBand, nullptr, 0);
  }
  // A band takes 17,500 bytes, so 37 take 647,500 and leave 7,860 for the start of the document; a
  // 38th would bring the bands alone to 665,000.
  EXPECT_EQ(bands, 38) << "37 bands and the start of the document fill 655,360 bytes";
  ASSERT_EQ(output->pieces.size(), 1u);
  // The count is the size of the whole piece handed over, not the length of the end record that
  // triggered it.
  EXPECT_EQ(written, output->pieces[0].size());
  EXPECT_GT(output->pieces[0].size(), 37u * 17500);
}

TEST_F(SpoolHooksDirect, HandlesThatAreNoJobAreRefused) {
  // As large as a real context, so that a look at the closing signature stays inside the vector
  // and finds zeros.
  std::vector<BYTE> forged(sizeof(SplContext), 0);
  DWORD signature = SPL_CONTEXT_SIGNATURE;
  std::memcpy(forged.data(), &signature, sizeof signature);  // the closing signature is missing
  for (HANDLE h : {static_cast<HANDLE>(nullptr), static_cast<HANDLE>(forged.data())}) {
    DWORD written = 5;
    EXPECT_FALSE(WritePrinterHook(h, const_cast<char*>("DEVMODE***"), 10, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(StartPage(h));
    EXPECT_FALSE(EndPage(h));
    EXPECT_FALSE(EndDoc(h));
    EXPECT_FALSE(Abort(h));
    // Close gives no answer to check, but it must not free the forged block, which the vector
    // still owns.
    Close(h);
  }
  DWORD written = 5;
  // The job itself is valid here, so the refusal comes from the null data alone.
  EXPECT_FALSE(WritePrinterHook(job, nullptr, 10, &written)) << "no data for a count";
  EXPECT_TRUE(output->pieces.empty());
}

}  // namespace
