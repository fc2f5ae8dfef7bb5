// The record stream of whole documents through the platform's print job and RB3817um: the
// commands of a blank document, records written whole, split or packed, printer data between
// records, and changes of the settings within the document.
#include <gtest/gtest.h>

#include <algorithm>

#include "spool_hooks_support.h"

namespace {

using qdtest::Esc;
using qdtest::StreamEvent;

// The start of the document for the test settings on an A4 page in print mode 4, command by
// command, and the end of each of its pages.
const std::pair<const char*, const char*> kStartOfDocument[] = {
    {"printer identification", "~VQD5293"},
    {"toner save off", "~Z0"},
    {"no wake-up", "~a0"},
    {"two copies", "~E002"},
    {"no white paper", "~F0"},
    {"A4 paper", "~A5"},
    {"no paper change message", "~Q0,    ,"},
    {"no user information", "~R0,                ,"},
    {"automatic paper source", "~B0"},
    {"portrait", "~C0"},
    {"plain paper", "~D1"},
    {"colour at 600 dpi", "~O140"},
    {"one page a sheet, image 4992 x 7016 pixels", "~S0,04992,07016,"},
    {"no binding margin", "~T0,000,"},
    {"page order", "~b0"},
    {"tag paper", "~h0,1,0,255,255,255,"},
    {"yellow balance", "~H000"},
    {"magenta balance", "~H100"},
    {"cyan balance", "~H200"},
    {"gamma", "~H300"},
    {"colour mode", "~I0"},
    {"J", "~J1"},
    {"black generation on", "~K0"},
    {"smoothing on", "~L0"},
    {"not fine", "~i0"},
    {"colour level", "~Y0,000,000,000,000,"},
};
const char* const kPageEnd[] = {"~U0000", "\f"};

std::string StartOfDocument() {
  std::string bytes;
  for (const auto& [what, command] : kStartOfDocument) bytes += Esc(command);
  return bytes;
}
const std::string kPageEndBytes = Esc("~U0000\f");
const std::string kEndOfDocument = Esc("~G");

// The start of a page after a settings change: the document's setup (with the duplex command,
// printing simplex) and colour commands; orientation is the only field that differs here.
std::string StartOfPage(const char* orientation) {
  return Esc("~VQD5293~Z0~a0~E002~F0~A5~Q0,    ,~R0,                ,~B0") + Esc(orientation) +
         Esc("~D1~O140~S0,04992,07016,~T0,000,~b0~h0,1,0,255,255,255,~j0"
             "~H000~H100~H200~H300~I0~J1~K0~L0~i0~Y0,000,000,000,000,");
}

class SpoolStream : public qdtest::SpoolPrinterTest {
 protected:
  std::vector<StreamEvent> BlankDocument(int pages, const PaperInfo& paper = qdtest::A4Paper()) {
    qdtest::GraphicsStream stream;
    qdtest::WriteBlankDocument(stream, settings, paper, pages);
    return stream.Events();
  }
  std::string Print(const std::vector<StreamEvent>& events) {
    return qdtest::RunJob(printer.handle(), events)->Bytes();
  }
};

TEST_F(SpoolStream, TwoBlankPagesGiveTheDocumentCommandsAndTwoPageEnds) {
  auto output = qdtest::RunJob(printer.handle(), BlankDocument(2));
  ASSERT_TRUE(output->finished);
  EXPECT_EQ(output->pieces.size(), 1u) << "the whole job fits the output buffer";
  std::vector<std::string> commands = qdtest::SplitCommands(output->Bytes());
  const size_t start = std::size(kStartOfDocument);
  ASSERT_EQ(commands.size(), start + 2 * std::size(kPageEnd) + 1);
  for (size_t i = 0; i < start; ++i) {
    EXPECT_EQ(commands[i], Esc(kStartOfDocument[i].second)) << kStartOfDocument[i].first;
  }
  for (size_t page = 0; page < 2; ++page) {
    for (size_t i = 0; i < std::size(kPageEnd); ++i) {
      EXPECT_EQ(commands[start + page * std::size(kPageEnd) + i], Esc(kPageEnd[i]))
          << "page " << page + 1 << ": a page after the first starts without commands";
    }
  }
  EXPECT_EQ(commands.back(), kEndOfDocument);
}

// The end of a page by print mode and layout frame: which planes the page used (none, as it
// is blank; the black-text modes always report black) and the frame command in front.
TEST_F(SpoolStream, PageEndFollowsPrintModeAndLayoutFrame) {
  struct Case {
    SHORT printMode;
    BYTE layoutFrame;
    const char* printModeCommand;
    const char* pageEnd;
  } cases[] = {
      {4, 1, "~O140", "~U0000\f"},
      {1, 1, "~O011", "~U1000\f"},
      {8, 1, "~O201", "\f"},
      {12, 1, "~O202", "\f"},
      {4, 3, "~O140", "~c1,2,1,1,0,0,0,0,~U0000\f"},
      {2, 2, "~O120", "~c0,2,0,1,0,0,0,0,~U0000\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("print mode " + std::to_string(c.printMode) + ", layout frame " +
                 std::to_string(c.layoutFrame));
    settings.dmPrivate.LayoutFrame = c.layoutFrame;
    std::string expected = StartOfDocument();
    expected.replace(expected.find(Esc("~O140")), 5, Esc(c.printModeCommand));
    expected += Esc(c.pageEnd) + kEndOfDocument;
    EXPECT_EQ(Print(BlankDocument(1, qdtest::A4Paper(c.printMode))), expected);
  }
}

// Record kinds of names that a payload follows; of these, the job name has no fixed size.
bool NameTakesPayload(LONG kind) {
  return kind == SpoolRecord::Devmode || kind == SpoolRecord::JobName ||
         kind == SpoolRecord::PaperInfo || kind == SpoolRecord::ImageSize ||
         (kind >= SpoolRecord::ColorImage && kind <= SpoolRecord::BlackText);
}

LONG KindOf(const StreamEvent& e) {
  return e.kind == StreamEvent::Write
             ? QueryUmpdCommandID(e.bytes.data(), static_cast<DWORD>(e.bytes.size()))
             : 0;
}

// Every name that a payload follows written together with its payload (or first line).
std::vector<StreamEvent> JoinNamesAndPayloads(const std::vector<StreamEvent>& events) {
  std::vector<StreamEvent> joined;
  for (size_t i = 0; i < events.size(); ++i) {
    StreamEvent e = events[i];
    if (e.bytes.size() == SPOOL_NAME_SIZE && NameTakesPayload(KindOf(e)) && i + 1 < events.size() &&
        events[i + 1].kind == StreamEvent::Write) {
      e.bytes += events[++i].bytes;
    }
    joined.push_back(e);
  }
  return joined;
}

// A write that ends with a whole record of fixed size, so that another may follow it.
bool EndsWithWholeRecord(const StreamEvent& e) {
  switch (KindOf(e)) {
    case SpoolRecord::Devmode: return e.bytes.size() == SPOOL_NAME_SIZE + DRIVER_DEVMODE_SIZE;
    case SpoolRecord::PaperInfo: return e.bytes.size() == SPOOL_NAME_SIZE + sizeof(PaperInfo);
    case SpoolRecord::ImageSize: return e.bytes.size() == SPOOL_NAME_SIZE + sizeof(ImageSizeRecord);
    case 0:
    case SpoolRecord::JobName: return false;
    default: return e.bytes.size() == SPOOL_NAME_SIZE && !NameTakesPayload(KindOf(e));
  }
}

// As many records in one write as may be: behind a whole record of fixed size any record
// follows in the same write. A write holding the job name or image data ends there.
std::vector<StreamEvent> PackRecords(const std::vector<StreamEvent>& events) {
  std::vector<StreamEvent> joined = JoinNamesAndPayloads(events);
  std::vector<StreamEvent> packed;
  bool open = false;  // the last packed write may take more
  for (const StreamEvent& e : joined) {
    if (open && KindOf(e) != 0) {
      packed.back().bytes += e.bytes;
      open = EndsWithWholeRecord(e);
      continue;
    }
    packed.push_back(e);
    open = EndsWithWholeRecord(e);
  }
  return packed;
}

// Every payload of fixed size written in parts: with its name the first `head` bytes of it (at
// most all but one), then the rest in writes of at most `piece` bytes.
std::vector<StreamEvent> CutFixedPayloads(const std::vector<StreamEvent>& events, size_t head,
                                          size_t piece) {
  std::vector<StreamEvent> cut;
  for (const StreamEvent& e : JoinNamesAndPayloads(events)) {
    if (!EndsWithWholeRecord(e) || e.bytes.size() == SPOOL_NAME_SIZE) {
      cut.push_back(e);
      continue;
    }
    const size_t first = SPOOL_NAME_SIZE + std::min(head, e.bytes.size() - SPOOL_NAME_SIZE - 1);
    cut.push_back({StreamEvent::Write, e.bytes.substr(0, first)});
    for (size_t at = first; at < e.bytes.size(); at += piece) {
      cut.push_back({StreamEvent::Write, e.bytes.substr(at, piece)});
    }
  }
  return cut;
}

// The image commands at the start of `bytes`, as (plane, first line) pairs: "colour 0",
// "black 136"; every command's data is skipped by its length field.
std::vector<std::string> ImageCommandsAt(const std::string& bytes) {
  std::vector<std::string> images;
  size_t at = 0;
  while (at + 28 <= bytes.size() && bytes.compare(at, 2, Esc("~P")) == 0) {
    const std::string command = bytes.substr(at, 28);
    images.push_back(std::string(command[4] == '1' ? "black " : "colour ") +
                     std::to_string(std::stoi(command.substr(6, 5))));
    at += 28 + std::stoul(command.substr(22, 5));
  }
  if (at != bytes.size()) images.push_back("? " + std::to_string(bytes.size() - at) + " bytes");
  return images;
}

TEST_F(SpoolStream, RecordsWrittenSplitJoinedOrPackedPrintTheSame) {
  qdtest::GraphicsStream stream;
  // Colour at 600 dpi with a black-text plane.
  PaperInfo paper = qdtest::A4Paper(5);
  stream.PageStart();
  stream.StartDocument(settings, paper, u"Quarterly report");
  stream.Write("@PJL ENTER LANGUAGE\r\n");
  stream.BandImage(SpoolRecord::ColorImage, 3, 14884);
  stream.EndBand(false);
  stream.BandImage(SpoolRecord::BlackText, 2, 624);
  stream.BandImage(SpoolRecord::ColorImage, 2, 14884);
  stream.EndBand(true);
  stream.PageEnd();
  DriverDevmode landscape = settings;
  landscape.dmPublic.dmOrientation = 2;
  stream.ResetPage(landscape);
  stream.PageStart();
  stream.StartPage(paper);
  stream.BlankBands(paper);
  stream.PageEnd();
  stream.EndDocument();

  auto inMode5 = [](std::string bytes) {
    bytes.replace(bytes.find(Esc("~O140")), 5, Esc("~O042"));
    return bytes;
  };
  // The first page used cyan, magenta and yellow (its bands are grey); the black-text plane
  // reports black on every page.
  const std::string start = inMode5(StartOfDocument()) + "@PJL ENTER LANGUAGE\r\n";
  const std::string end =
      Esc("~U1111\f") + inMode5(StartOfPage("~C1")) + Esc("~U1000\f") + kEndOfDocument;
  const std::vector<StreamEvent> joined = JoinNamesAndPayloads(stream.Events());
  const std::vector<StreamEvent> packed = PackRecords(stream.Events());
  ASSERT_LT(joined.size(), stream.Events().size());
  ASSERT_LT(packed.size(), joined.size());
  const std::string printed = Print(stream.Events());
  ASSERT_GT(printed.size(), start.size() + end.size());
  EXPECT_EQ(printed.substr(0, start.size()), start);
  EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
  EXPECT_EQ(
      ImageCommandsAt(printed.substr(start.size(), printed.size() - start.size() - end.size())),
      (std::vector<std::string>{"colour 0", "black 136", "colour 136"}));
  const std::pair<const char*, std::vector<StreamEvent>> writings[] = {
      {"names and payloads in one write", joined},
      {"several records in one write", packed},
      {"the settings, page and size payloads in writes of 7 bytes",
       CutFixedPayloads(stream.Events(), 0, 7)},
      {"each fixed-size record as its name with 600 bytes (all but one of a short payload), "
       "then the rest",
       CutFixedPayloads(stream.Events(), 600, DRIVER_DEVMODE_SIZE)},
  };
  for (const auto& [what, events] : writings) {
    EXPECT_EQ(Print(events), printed) << what;
  }
}

TEST_F(SpoolStream, DataOutsideRecordsGoesToThePrinterAsItIs) {
  const std::string data[] = {
      "\x1b%-12345X",             // shorter than a record name
      "abcd",                     // pass-through data of four bytes
      "0123456789",               // ten bytes that name no record
      "UNKNOWN***with a tail",    // a name that is no record kind
      std::string(3000, '\x1b'),  // long data
      std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12),
  };
  std::vector<StreamEvent> events = BlankDocument(2);
  // Behind the start of the document and between the two pages.
  auto firstPageEnd = std::find_if(events.begin(), events.end(), [](const StreamEvent& e) {
    return e.kind == StreamEvent::PageEnd;
  });
  std::vector<StreamEvent> between;
  for (size_t i = 3; i < std::size(data); ++i) between.push_back({StreamEvent::Write, data[i]});
  events.insert(firstPageEnd + 1, between.begin(), between.end());
  auto startDoc = std::find_if(events.begin(), events.end(), [](const StreamEvent& e) {
    return KindOf(e) == SpoolRecord::StartDoc;
  });
  std::vector<StreamEvent> behindStart;
  for (size_t i = 0; i < 3; ++i) behindStart.push_back({StreamEvent::Write, data[i]});
  events.insert(startDoc + 1, behindStart.begin(), behindStart.end());

  EXPECT_EQ(Print(events), StartOfDocument() + data[0] + data[1] + data[2] + kPageEndBytes +
                               data[3] + data[4] + data[5] + kPageEndBytes + kEndOfDocument);
}

// A change of settings between pages: "RESETPAGE*" and the new record restart the next page
// with the settings the processor keeps; it takes over only the paper settings (when one of
// them changed) and the stamp.
TEST_F(SpoolStream, SettingsChangesRestartTheNextPageWithWhatIsTakenOver) {
  struct Case {
    const char* what;
    void (*change)(DriverDevmode& s);
    bool reset;
    bool beforePageEnd;  // written before the platform ends the first page
    std::string pageTwoStart;
    const char* pageTwoEnd;
  } cases[] = {
      {"without a change a page starts without commands", nullptr, false, false, "", "~U0000\f"},
      {"landscape is taken, more copies are not",
       [](DriverDevmode& s) {
         s.dmPublic.dmOrientation = 2;
         s.dmPublic.dmCopies = 5;
       },
       true, false, StartOfPage("~C1"), "~U0000\f"},
      {"a layout frame alone is not taken",
       [](DriverDevmode& s) {
         s.dmPrivate.LayoutFrame = 2;
         s.dmPublic.dmCopies = 5;
       },
       true, false, StartOfPage("~C0"), "~U0000\f"},
      {"a layout frame comes with a paper change",
       [](DriverDevmode& s) {
         s.dmPrivate.LayoutFrame = 3;
         s.dmPublic.dmDefaultSource = 7;
         s.dmPrivate.Layout = 2;
       },
       true, false, StartOfPage("~C0").replace(StartOfPage("~C0").find(Esc("~S0")), 3, Esc("~S1")),
       "~c1,2,1,1,0,0,0,0,~U0000\f"},
      {"the stamp definition is taken, the page restarts",
       [](DriverDevmode& s) {
         s.dmPrivate.StampText = 3;
         s.dmPrivate.StampData.Density = 9;
       },
       true, false, StartOfPage("~C0"), "~U0000\f"},
      {"a settings record without reset replaces the whole copy",
       [](DriverDevmode& s) { s.dmPrivate.LayoutFrame = 3; }, false, false, "",
       "~c1,2,1,1,0,0,0,0,~U0000\f"},
      {"a reset before the page end is over with the page",
       [](DriverDevmode& s) { s.dmPublic.dmOrientation = 2; }, true, true, "", "~U0000\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaperInfo paper = qdtest::A4Paper();
    qdtest::GraphicsStream stream;
    stream.PageStart();
    stream.StartDocument(settings, paper);
    stream.BlankBands(paper);
    DriverDevmode changed = settings;
    if (c.change != nullptr) c.change(changed);
    auto writeChange = [&] {
      if (c.reset) stream.Name(SpoolRecord::ResetPage);
      if (c.change != nullptr) stream.Devmode(changed);
    };
    if (c.beforePageEnd) writeChange();
    stream.PageEnd();
    if (!c.beforePageEnd) writeChange();
    stream.PageStart();
    stream.StartPage(paper);
    stream.BlankBands(paper);
    stream.PageEnd();
    stream.EndDocument();
    EXPECT_EQ(Print(stream.Events()), StartOfDocument() + kPageEndBytes + c.pageTwoStart +
                                          Esc(c.pageTwoEnd) + kEndOfDocument);
  }
}

}  // namespace
