// The document driver with the real graphics driver: settings changes between pages,
// escapes, cancellation and abandonment, page boundaries of the print job, and the devices
// the driver refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "driver_fixture.h"
#include "files.h"
#include "platform/diagnostics.h"
#include "shared/job_settings_values.h"
#include "stream_support.h"

namespace {

using platform::DocumentDriver;
using qdtest::BytesOf;
using qdtest::DriverPrinter;
using qdtest::ReadStream;

// The mono settings: one unbanded page each, so that streams stay short.
DriverDevmode MonoSettings(const DriverPrinter& printer) {
  DriverDevmode settings = printer.Settings();
  // Both values matter: at 600 dpi the same colour value needs the rendering engine, as the engine
  // test below shows.
  settings.dmPublic.dmColor = 1;
  settings.dmPrivate.Resolution = RESOLUTION_300DPI;
  return settings;
}

// Collects the job in `pending_` and hands it to the test's vector only in Finish, so a vector
// that is still empty shows that the job never completed. The driver owns the object through a
// unique_ptr, so the test learns of its end only through the two pointers. `bytes` must not be
// null; `discarded` may be.
class MemoryOutput : public platform::JobOutput {
 public:
  explicit MemoryOutput(std::vector<BYTE>* bytes, bool* discarded = nullptr)
      : bytes_(bytes), discarded_(discarded) {}
  bool Write(const void* data, size_t count) override {
    const auto* p = static_cast<const BYTE*>(data);
    pending_.insert(pending_.end(), p, p + count);
    return true;
  }
  bool Finish(std::string*) override {
    *bytes_ = pending_;
    return true;
  }
  // Leaves the test's vector untouched and only raises the flag, if one was given.
  void Discard() override {
    if (discarded_ != nullptr) *discarded_ = true;
  }
  std::string LastError() const override { return {}; }

 private:
  std::vector<BYTE>* bytes_;
  bool* discarded_;
  std::vector<BYTE> pending_;
};

std::unique_ptr<DocumentDriver> Open(const DriverPrinter& printer, const DriverDevmode& settings) {
  std::string error;
  auto document = DocumentDriver::Open(printer.handle(), BytesOf(settings), &error);
  // The ASSERT macros return void and cannot be used in a function with a result, so callers
  // repeat the null check with ASSERT_NE.
  EXPECT_NE(document, nullptr) << error;
  return document;
}

// The second page must follow a RESETPAGE* with a new DEVMODE*** and PAPERINFO*, and open with
// STARTPAGE* where the first had SATRTDOC**. The job's name is not repeated after the reset.
TEST(DocumentDriver, SettingsChangeBetweenPagesWritesTheResetRecords) {
  DriverPrinter printer;
  DriverDevmode first = MonoSettings(printer);
  DriverDevmode second = first;
  second.dmPublic.dmCopies = 3;
  second.dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
  auto document = Open(printer, first);
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  std::string error;
  ASSERT_TRUE(document->StartDocument(u"Reset", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
  ASSERT_TRUE(document->ResetSettings(BytesOf(second), &error)) << error;
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
  ASSERT_TRUE(document->EndDocument(&error)) << error;

  // The bytes can be read only now, because the output hands them over when EndDocument finishes
  // it.
  auto s = ReadStream(out);
  EXPECT_EQ(s.Names(),
            (std::vector<std::string>{"DEVMODE***", "PAPERINFO*", "JOBNAME***", "SATRTDOC**",
                                      "ENDPAGE***", "RESETPAGE*", "DEVMODE***", "PAPERINFO*",
                                      "STARTPAGE*", "ENDPAGE***", "ENDDOC****"}));
  EXPECT_EQ(s.Devmode(0).dmPublic.dmCopies, 1);
  EXPECT_EQ(s.Devmode(1).dmPublic.dmCopies, 3);
  EXPECT_EQ(s.Paper(1).Orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(s.Paper(1).PageCounter, 2) << "the new device carries the page counter on";
  // Turning to landscape swaps the sides, so the new width equals the old length.
  EXPECT_EQ(s.Paper(1).ImageWidthPixels, s.Paper(0).ImageLengthPixels);
}

// Unlike a change after a page, this leaves no RESETPAGE* and no second DEVMODE*** in the stream:
// the document's own opening records carry the 7 copies.
TEST(DocumentDriver, SettingsChangeBeforeTheFirstPageStartsTheDocumentWithThem) {
  DriverPrinter printer;
  DriverDevmode first = MonoSettings(printer);
  DriverDevmode second = first;
  second.dmPublic.dmCopies = 7;
  auto document = Open(printer, first);
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  std::string error;
  ASSERT_TRUE(document->StartDocument(u"Early", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->ResetSettings(BytesOf(second), &error)) << error;
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
  ASSERT_TRUE(document->EndDocument(&error)) << error;
  auto s = ReadStream(out);
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"DEVMODE***", "PAPERINFO*", "JOBNAME***",
                                                 "SATRTDOC**", "ENDPAGE***", "ENDDOC****"}));
  EXPECT_EQ(s.Devmode(0).dmPublic.dmCopies, 7);
}

// The refusal must not harm the job: the open page and the document still end normally afterwards.
TEST(DocumentDriver, SettingsChangeWithinAPageIsRefused) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  std::string error;
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->StartPage(&error));
  EXPECT_FALSE(document->ResetSettings(BytesOf(MonoSettings(printer)), &error));
  EXPECT_NE(error.find("between pages"), std::string::npos) << error;
  ASSERT_TRUE(document->EndPage(nullptr, &error)) << error;
  ASSERT_TRUE(document->EndDocument(&error)) << error;
}

TEST(DocumentDriver, PassThroughDataGoesIntoTheStreamAsItIs) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  std::string error;
  // Two bytes of length, low byte first, then the data: {4, 0} announces the four bytes of "abcd".
  // The second array announces 10 bytes but brings only 8.
  const BYTE data[] = {4, 0, 'a', 'b', 'c', 'd'};
  const BYTE overlong[] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  EXPECT_EQ(document->Escape(PASSTHROUGH, data, {}), 1u) << "before the first page: not written";
  ASSERT_TRUE(document->StartPage(&error));
  EXPECT_EQ(document->Escape(PASSTHROUGH, data, {}), 1u);
  EXPECT_EQ(document->Escape(PASSTHROUGH, overlong, {}), 0u) << "the length word says 10";
  // One byte is too short even for the length word.
  EXPECT_EQ(document->Escape(PASSTHROUGH, std::span<const BYTE>(data, 1), {}), 0u);
  ASSERT_TRUE(document->EndPage(nullptr, &error) && document->EndDocument(&error)) << error;

  // Of the two calls answered with 1, only the one inside the page shows up, without its length
  // word. It is record 3, right after the three opening records.
  auto s = ReadStream(out);
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"DEVMODE***", "PAPERINFO*", "SATRTDOC**",
                                                 "<data:4>", "ENDPAGE***", "ENDDOC****"}));
  auto passed = s.Payload(s.parsed.records[3]);
  EXPECT_EQ(std::string(passed.begin(), passed.end()), "abcd");
}

TEST(DocumentDriver, EscapesAnswerAndSetTheCopyCount) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  // QUERYESCSUPPORT takes the 16-bit number of the escape asked about as its input bytes; memcpy
  // passes it in native byte order.
  auto query = [&](USHORT escape) {
    BYTE in[2];
    std::memcpy(in, &escape, 2);
    return document->Escape(QUERYESCSUPPORT, in, {});
  };
  EXPECT_EQ(query(QUERYESCSUPPORT), 1u);
  EXPECT_EQ(query(PASSTHROUGH), 1u);
  EXPECT_EQ(query(QUERYDIBSUPPORT), 1u);
  // Where the other supported escapes answer 1, this one answers the highest count it accepts, the
  // same 999 that caps the cases below.
  EXPECT_EQ(query(SETCOPYCOUNT), 999u);
  EXPECT_EQ(query(4242), 0u);
  EXPECT_EQ(document->Escape(QUERYESCSUPPORT, {}, {}), 0u) << "no input asks for escape 0";
  EXPECT_EQ(document->Escape(QUERYDIBSUPPORT, {}, {}), 1u);
  EXPECT_EQ(document->Escape(4242, {}, {}), 0u);
  EXPECT_EQ(document->Escape(SETCOPYCOUNT, {}, {}), 0u) << "no count";

  // The count is held between 1 and 999, and the count in force is written back. 0xFFFFFFFF must
  // be taken as a large unsigned number; read as -1 it would end at the lower limit. The document
  // printed afterwards carries the last case's count, so reordering the cases changes that
  // expectation too.
  struct Case {
    ULONG asked;
    ULONG copies;
  } cases[] = {{5000, 999}, {0, 1}, {12, 12}, {0xFFFFFFFF, 999}};
  for (const Case& c : cases) {
    BYTE in[4];
    std::memcpy(in, &c.asked, 4);
    BYTE outBytes[4] = {};
    EXPECT_EQ(document->Escape(SETCOPYCOUNT, in, outBytes), 1u);
    ULONG result = 0;
    std::memcpy(&result, outBytes, 4);
    EXPECT_EQ(result, c.copies) << c.asked;
  }
  // The count was set before any document was started and must still reach the DEVMODE*** record.
  std::vector<BYTE> out;
  std::string error;
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error) &&
              document->EndDocument(&error))
      << error;
  EXPECT_EQ(ReadStream(out).Devmode(0).dmPublic.dmCopies, 999) << "the last count set";
}

// The first page is complete when the second is cancelled, yet nothing of it may remain, because
// the output is dropped as a whole.
TEST(DocumentDriver, CancelledJobStopsAtTheNextBandAndLeavesNoOutput) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();  // colour, banded
  auto document = Open(printer, settings);
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  bool discarded = false;
  std::string error;
  ASSERT_TRUE(
      document->StartDocument(u"", std::make_unique<MemoryOutput>(&out, &discarded), {}, &error));
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
  ASSERT_TRUE(document->StartPage(&error));
  int bands = 0;
  // The callback returns true each time, so only the cancel flag can stop the page. It is raised
  // during band 3, and the count staying at 3 shows that no fourth band was asked for.
  auto cancelInThirdBand = [&](const platform::PageBand&) {
    if (++bands == 3) document->Cancel();
    return true;
  };
  EXPECT_FALSE(document->EndPage(cancelInThirdBand, &error));
  EXPECT_EQ(error, "the print job was cancelled");
  EXPECT_EQ(bands, 3);
  EXPECT_TRUE(discarded);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(document->InDocument());

  // The next document starts afresh.
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error))
      << error;
  // Succeeds only if the earlier cancellation no longer holds for the new document.
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error) &&
              document->EndDocument(&error))
      << error;
  EXPECT_EQ(ReadStream(out).Names().front(), "DEVMODE***");
}

// The second stream must repeat the first one's records, and its page counter goes back to 0
// instead of carrying on from the first document's 2.
TEST(DocumentDriver, SecondDocumentOnTheSameDeviceStartsAgain) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> first;
  std::vector<BYTE> second;
  std::string error;
  for (std::vector<BYTE>* out : {&first, &second}) {
    ASSERT_TRUE(document->StartDocument(u"Again", std::make_unique<MemoryOutput>(out), {}, &error));
    for (int page = 0; page < 2; ++page) {
      ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
    }
    ASSERT_TRUE(document->EndDocument(&error)) << error;
  }
  EXPECT_EQ(ReadStream(second).Names(), ReadStream(first).Names());
  EXPECT_EQ(ReadStream(second).Paper(0).PageCounter, 0);
  EXPECT_EQ(ReadStream(second).Paper(1).PageCounter, 2);
}

// Cancels with a page open and no band callback at work. The record itself is well formed, one
// byte long, so the 0 comes from the cancellation, which EndPage then reports as its error.
TEST(DocumentDriver, CancelledPassThroughAbortsTheDocument) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  std::string error;
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->StartPage(&error));
  document->Cancel();
  const BYTE data[] = {1, 0, 'x'};
  EXPECT_EQ(document->Escape(PASSTHROUGH, data, {}), 0u);
  EXPECT_FALSE(document->EndPage(nullptr, &error));
  EXPECT_EQ(error, "the print job was cancelled");
  EXPECT_TRUE(out.empty());
}

// The caller gives up between pages without Cancel, so no call fails and no error text is checked.
// The page already finished is thrown away with the rest.
TEST(DocumentDriver, AbandonedDocumentReachesTheSpoolModuleAsAbort) {
  DriverPrinter printer(qdtest::WithTestSpoolModule());
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::vector<BYTE> out;
  bool discarded = false;
  std::string error;
  ASSERT_TRUE(
      document->StartDocument(u"", std::make_unique<MemoryOutput>(&out, &discarded), {}, &error));
  ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
  document->AbortDocument();
  EXPECT_TRUE(discarded);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(document->InDocument());
}

// The test spool-side module frames each write as <n:...> and each page as [ ... ].
TEST(DocumentDriver, PageBoundariesOfTheJobFrameEachPagesRecords) {
  DriverPrinter printer(qdtest::WithTestSpoolModule());
  // Declared outside the block so that it outlives the document, which is gone before the bytes
  // are looked at.
  std::vector<BYTE> out;
  {
    auto document = Open(printer, MonoSettings(printer));
    ASSERT_NE(document, nullptr);
    std::string error;
    ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
    for (int page = 0; page < 2; ++page) {
      ASSERT_TRUE(document->StartPage(&error) && document->EndPage(nullptr, &error)) << error;
    }
    ASSERT_TRUE(document->EndDocument(&error)) << error;
  }
  std::string text(out.begin(), out.end());
  // Drop the payloads: keep the names and the frames.
  std::string frames;
  // Steps over each frame by its count, so a '<' or '[' inside a payload is not taken for a frame.
  // For <10:ENDPAGE***> at i = 0 the colon is at 3, the body starts at 4 and i moves on to 15.
  // Characters outside a frame are kept one by one with a space after each, which turns END into
  // "E N D ".
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t colon = text.find(':', i);
      size_t count = std::stoul(text.substr(i + 1, colon - i - 1));
      std::string body = text.substr(colon + 1, count);
      // Record names are ten bytes long, and that length is all that tells them from payloads
      // here; a ten-byte payload would end up in the result as well.
      if (count == 10) frames += body + " ";
      i = colon + 1 + count + 1;
    } else {
      frames += text[i++];
      frames += ' ';
    }
  }
  // The document's opening records fall inside the first page's brackets, while ENDDOC**** stands
  // outside the last page's.
  EXPECT_EQ(frames,
            "[ DEVMODE*** PAPERINFO* SATRTDOC** ENDPAGE*** ] "
            "[ PAPERINFO* STARTPAGE* ENDPAGE*** ] ENDDOC**** E N D ");
}

TEST(DocumentDriver, EngineModesNeedTheRenderingEngineMonochromeDoesNot) {
  // The first case takes the engine's file away; the second keeps it but makes the EPD name a
  // different module in its place.
  struct Case {
    const char* what;
    qdtest::DriverSetup setup;
  } cases[] = {
      {"no rendering engine", qdtest::Without({"QD5293ra.so"})},
      {"an engine without the exports", qdtest::EditedEpd([](std::string epd) {
         const std::string from = "QD5293ra.so";
         // If the name were not in the EPD, find would return npos and replace would throw, so
         // this case cannot quietly run with an unedited EPD.
         epd.replace(epd.find(from), from.size(), "QD5293km.so");
         return epd;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverPrinter printer(c.setup);
    // Counted once the printer is set up, so that the comparison below covers just the two refused
    // opens.
    const size_t blocks = platform::LivePoolBlocks();
    std::string error;
    DriverDevmode colour = printer.Settings();
    EXPECT_EQ(DocumentDriver::Open(printer.handle(), BytesOf(colour), &error), nullptr);
    EXPECT_NE(error.find("DrvEnablePDEV failed"), std::string::npos) << error;
    // Grey at 600 dpi is refused as colour is, so leaving out colour alone does not avoid the
    // engine.
    DriverDevmode grey = colour;
    grey.dmPublic.dmColor = 1;
    grey.dmPrivate.Resolution = RESOLUTION_600DPI;
    EXPECT_EQ(DocumentDriver::Open(printer.handle(), BytesOf(grey), &error), nullptr);
    EXPECT_EQ(platform::LivePoolBlocks(), blocks) << "a refused device leaves nothing behind";

    // On the same printer, with the engine still unusable, the 300 dpi mono mode prints its page.
    qdtest::Printed printed = qdtest::PrintDocument(printer, MonoSettings(printer), {nullptr});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(ReadStream(printed.output).Paper(0).PrintMode, PrintModes::Mono300);
  }
}

// In the first case the entry removed is that of the paper asked for. In the second the document
// asks for 256 while 270 is removed, so a custom size depends on another paper's entry.
TEST(DocumentDriver, PaperWithoutPhysicalEntryIsRefused) {
  struct Case {
    const char* what;
    int removed;
    SHORT paperSize;
  } cases[] = {
      {"document paper", 9, 9},
      {"reference of a custom size", 270, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverPrinter printer(qdtest::EditedEpd(
        [&](std::string epd) { return qdtest::RemovePhysicalPaper(epd, c.removed); }));
    DriverDevmode settings = printer.Settings();
    // The public and private parts both get the size, so that they agree and the missing entry is
    // what the test exercises.
    settings.dmPublic.dmPaperSize = c.paperSize;
    settings.dmPrivate.PaperSize = c.paperSize;
    std::string error;
    EXPECT_EQ(DocumentDriver::Open(printer.handle(), BytesOf(settings), &error), nullptr);
    EXPECT_NE(error.find("DrvEnablePDEV failed"), std::string::npos) << error;
  }
  // A print paper of its own without an entry.
  DriverPrinter printer(
      qdtest::EditedEpd([](std::string epd) { return qdtest::RemovePhysicalPaper(epd, 8); }));
  DriverDevmode settings = printer.Settings();
  // Size 8 is named as the print paper alone; the document's paper stays as the fixture gives it.
  settings.dmPrivate.PrintPaper = 8;
  std::string error;
  EXPECT_EQ(DocumentDriver::Open(printer.handle(), BytesOf(settings), &error), nullptr);
}

TEST(DocumentDriver, RecordShorterThanItDeclaresIsRefused) {
  DriverPrinter printer;
  DriverDevmode settings = printer.Settings();
  std::string error;
  // Cut to 1000 bytes, the record still holds its declared size of 1268 and is refused for the
  // difference. Cut to 40 it is too short for the header, which gives a different message.
  auto bytes = BytesOf(settings);
  EXPECT_EQ(DocumentDriver::Open(printer.handle(), bytes.first(1000), &error), nullptr);
  EXPECT_NE(error.find("declares 1268 bytes"), std::string::npos) << error;
  EXPECT_EQ(DocumentDriver::Open(printer.handle(), bytes.first(40), &error), nullptr);
  EXPECT_NE(error.find("header"), std::string::npos) << error;
  // No record at all: the printer's defaults.
  auto document = DocumentDriver::Open(printer.handle(), {}, &error);
  ASSERT_NE(document, nullptr) << error;
  // 24 bits per pixel shows that the defaults select a colour mode.
  EXPECT_EQ(document->gdiInfo().cBitsPixel, 24u);
}

// Goes through three states, no document, document open and page open, and tries calls that do not
// fit each. A refused call must leave the state as it was: StartPage still works after the second
// StartDocument is turned down.
TEST(DocumentDriver, CallsOutOfOrderAreRefused) {
  DriverPrinter printer;
  auto document = Open(printer, MonoSettings(printer));
  ASSERT_NE(document, nullptr);
  std::string error;
  EXPECT_FALSE(document->StartPage(&error));
  EXPECT_FALSE(document->EndPage(nullptr, &error));
  EXPECT_FALSE(document->EndDocument(&error));
  std::vector<BYTE> out;
  ASSERT_TRUE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  EXPECT_FALSE(document->StartDocument(u"", std::make_unique<MemoryOutput>(&out), {}, &error));
  ASSERT_TRUE(document->StartPage(&error));
  EXPECT_FALSE(document->StartPage(&error));
  EXPECT_FALSE(document->EndDocument(&error));
  EXPECT_NE(error.find("page is still open"), std::string::npos);
}

}  // namespace
