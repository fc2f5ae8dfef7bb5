// Streams that break the record format, within an otherwise good one-page document: each
// broken write is refused (DrvSplWritePrinter answers FALSE), its data never reaches the
// printer, and the processor goes on as it would without it; the job fails, its output
// discarded. Then streams of random
// records, sizes and splits, which must never break the processor.
#include <gtest/gtest.h>

#include <random>

#include "platform/diagnostics.h"
#include "spool_hooks_support.h"

namespace {

using qdtest::Esc;
using qdtest::GraphicsStream;

// 4961 pixels of 3 bytes are 14,883 bytes, rounded up to a multiple of 4.
constexpr LONG kColourLine = 14884;  // a line of the A4 page's colour band

// One kind of broken data: write puts it between the start of the document and its blank bands,
// and pageEnd is what the page must then end with, given in the form that Esc takes.
struct MalformedCase {
  const char* what;
  void (*write)(GraphicsStream& s, const DriverDevmode& settings);
  const char* pageEnd = "~U0000\f";
  // The page's surface width and band height (the A4 page's by default).
  LONG surfaceWidth = 4961;
  LONG bandHeight = 136;
  // Image commands that the good bands around the broken data print (their grey ink shows in
  // the page end).
  int images = 0;
};

// Marks a settings record: once taken, the page end carries the ~c command that the surplus case
// below expects. A refused record therefore shows as the default page end.
DriverDevmode WithLayoutFrame(DriverDevmode s) {
  s.dmPrivate.LayoutFrame = 3;
  return s;
}

std::string Bytes(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

// A refused band: its size record, image record, lines and end record.
void RefusedBand(GraphicsStream& s, LONG bytes, LONG rows) {
  // The false arguments mark writes that have to be refused. With the size refused its line is
  // refused too, yet the image and end records are taken, so the stream is back in step for the
  // next band.
  s.ImageSize(bytes, rows, false);
  s.Name(SpoolRecord::ColorImage);
  s.Write(std::string(16, 'x'), false);
  s.Name(SpoolRecord::ColorImageEnd);
}

// A band of no lines, its size record in the first write: it prints nothing.
void EmptyBand(GraphicsStream& s, bool sizeOk) {
  ImageSizeRecord size{0, 0};
  s.Write(qdtest::RecordName(SpoolRecord::ImageSize) + Bytes(&size, sizeof size), sizeOk);
  s.Name(SpoolRecord::ColorImage);
  s.Name(SpoolRecord::ColorImageEnd);
}

const MalformedCase kRecordCases[] = {
    {"a settings record cut short by the next record",
     [](GraphicsStream& s, const DriverDevmode& settings) {
       DriverDevmode framed = WithLayoutFrame(settings);
       s.Write(qdtest::RecordName(SpoolRecord::Devmode) + Bytes(&framed, 600));
       s.Write(Bytes(reinterpret_cast<const BYTE*>(&framed) + 600, 600));
       EmptyBand(s, false);
     }},
    {"a settings record longer than its size is taken, the surplus is not",
     [](GraphicsStream& s, const DriverDevmode& settings) {
       // FALSE does not mean that nothing was taken here: the settings apply, as the expected ~c
       // command shows, and only the 7 surplus bytes are refused.
       DriverDevmode framed = WithLayoutFrame(settings);
       s.Name(SpoolRecord::Devmode);
       s.Write(Bytes(&framed, sizeof framed) + "surplus", false);
     },
     "~c1,2,1,1,0,0,0,0,~U0000\f"},
    {"a settings record of another driver",
     [](GraphicsStream& s, const DriverDevmode& settings) {
       DriverDevmode foreign = WithLayoutFrame(settings);
       foreign.dmPrivate.SignatureEnd = 0;
       s.Devmode(foreign, false);
       foreign = WithLayoutFrame(settings);
       foreign.dmPublic.dmDriverExtra = 1000;
       s.Devmode(foreign, false);
     }},
    {"a name without its payload before the next record",
     [](GraphicsStream& s, const DriverDevmode&) {
       // A4Paper(8) gives a page that ends with a bare form feed, which shows that the refused
       // write still opened its own record: the page payload after it is taken. In the next two
       // cases the default page end shows that such a page was refused.
       PaperInfo paper = qdtest::A4Paper(8);
       s.Name(SpoolRecord::Devmode);
       s.Name(SpoolRecord::PaperInfo, false);
       s.Write(Bytes(&paper, sizeof paper));
     },
     "\f"},
    {"a page record cut short by the next record",
     [](GraphicsStream& s, const DriverDevmode&) {
       PaperInfo paper = qdtest::A4Paper(8);
       s.Name(SpoolRecord::PaperInfo);
       s.Write(Bytes(&paper, 50));
       EmptyBand(s, false);
     }},
    {"an image size record cut short by the next record",
     [](GraphicsStream& s, const DriverDevmode&) {
       ImageSizeRecord size{kColourLine, 1};
       s.Write(qdtest::RecordName(SpoolRecord::ImageSize) + Bytes(&size, 4));
       s.Name(SpoolRecord::ColorImage, false);
       s.Write(std::string(kColourLine, 'a'), false);
       s.Name(SpoolRecord::ColorImageEnd);
     }},
    {"page geometry no page can have",
     [](GraphicsStream& s, const DriverDevmode&) {
       PaperInfo paper = qdtest::A4Paper(8);
       paper.SurfaceWidth = -8;
       s.Paper(paper, false);
       paper = qdtest::A4Paper(8);
       paper.BandHeight = 70000;
       s.Paper(paper, false);
     }},
    {"a job name of an odd number of bytes",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.Record(SpoolRecord::JobName, "abc", 3, false);
     }},
    {"bytes behind a record that start no record",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.Write(qdtest::RecordName(SpoolRecord::NextBand) + "junk", false);
       ImageSizeRecord size{0, 0};
       s.Write(qdtest::RecordName(SpoolRecord::ImageSize) + Bytes(&size, sizeof size) + "junk",
               false);
       s.Name(SpoolRecord::ColorImage);
       s.Name(SpoolRecord::ColorImageEnd);
     }},
};

const MalformedCase kBandCases[] = {
    {"an unknown record name inside a band",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(2 * kColourLine, 2);
       s.Write("UNKNOWN***", false);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       s.Write(std::string(kColourLine, 'b'));
       s.Name(SpoolRecord::ColorImageEnd);
     },
     "~U0111\f", 4961, 136, 1},
    {"negative rows", [](GraphicsStream& s, const DriverDevmode&) { RefusedBand(s, 16, -1); }},
    {"more rows than the page's bands have",
     [](GraphicsStream& s, const DriverDevmode&) { RefusedBand(s, 137 * 16, 137); }},
    {"image bytes that are no whole number of lines",
     [](GraphicsStream& s, const DriverDevmode&) { RefusedBand(s, 100, 3); }},
    {"image bytes without rows",
     [](GraphicsStream& s, const DriverDevmode&) { RefusedBand(s, 100, 0); }},
    {"image bytes beyond the image buffer",
     [](GraphicsStream& s, const DriverDevmode&) { RefusedBand(s, 2621444, 1); }},
    {"a band that only its padding makes larger than the image buffer",
     [](GraphicsStream& s, const DriverDevmode&) {
       // Lines of 163,840 bytes; padded to 54,616 pixels, of 163,848.
       s.ImageSize(16 * 163840, 16);
       // The size record passes because the announced 16 * 163,840 = 2,621,440 bytes fit. The
       // padded 16 * 163,848 = 2,621,568 do not, and that comes out only when the image record
       // starts the band. The refused lines are still counted, so the end record is taken.
       s.Name(SpoolRecord::ColorImage, false);
       for (int i = 0; i < 16; ++i) s.Write(std::string(163840, 'w'), false);
       s.Name(SpoolRecord::ColorImageEnd);
     },
     "~U0000\f", 54613, 16},
    {"a band that just fits the image buffer is collected, but is too wide to print",
     [](GraphicsStream& s, const DriverDevmode&) {
       // 54,608 is a multiple of 8, so no padding is added and the 16 * 163,824 = 2,621,184 bytes
       // fit. Each line is therefore taken, and the refusal comes only with the end record, which
       // sends the image commands.
       s.ImageSize(16 * 3 * 54608, 16);
       s.Name(SpoolRecord::ColorImage);
       for (int i = 0; i < 16; ++i) s.Write(std::string(3 * 54608, 'w'));
       // A block row of 54,624 pixels does not fit one image command.
       s.Name(SpoolRecord::ColorImageEnd, false);
     },
     "~U0000\f", 54608, 16},
    {"a line of the wrong length",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(2 * kColourLine, 2);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine - 4, 'a'), false);
       s.Write(std::string(kColourLine, 'b'), false);
       s.Name(SpoolRecord::ColorImageEnd);
     }},
    {"a line beyond the announced rows",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(kColourLine, 1);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       // The band was complete with its one line, so the surplus line is refused without harm to
       // it and the band still prints.
       s.Write(std::string(kColourLine, 'b'), false);
       s.Name(SpoolRecord::ColorImageEnd);
     },
     "~U0111\f", 4961, 136, 1},
    {"a band cut short by its end record",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(3 * kColourLine, 3);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       // One of three lines has come, so the end record is refused and the short band dropped. The
       // one image command expected is that of the complete band after it.
       s.Name(SpoolRecord::ColorImageEnd, false);
       s.BandImage(SpoolRecord::ColorImage, 2, kColourLine);
     },
     "~U0111\f", 4961, 136, 1},
    {"the end record of another image",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(kColourLine, 1);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       s.Name(SpoolRecord::GrayImageEnd, false);
     }},
    {"a band without its end record",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(kColourLine, 1);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       s.Name(SpoolRecord::Watermark, false);
     }},
    {"two image records in one band",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.ImageSize(kColourLine, 1);
       s.Name(SpoolRecord::ColorImage);
       s.Write(std::string(kColourLine, 'a'));
       // The second image record drops the band already collected, so the end record after it is
       // taken but prints nothing.
       s.Name(SpoolRecord::ColorImage, false);
       s.Name(SpoolRecord::ColorImageEnd);
     }},
    {"image lines without a size",
     [](GraphicsStream& s, const DriverDevmode&) {
       s.Name(SpoolRecord::GrayImage);
       s.Write(std::string(4964, 'a'), false);
       s.Name(SpoolRecord::GrayImageEnd);
     }},
};

class SpoolMalformed : public qdtest::SpoolPrinterTest {
 protected:
  // Prints a page with the broken data in its middle and compares the output from both ends: the
  // start must equal that of the undisturbed document, the end must be the case's page end and the
  // document end, and only image commands may stand between them. The block counts show that
  // refused data leaves nothing allocated.
  void Check(const MalformedCase& c) {
    SCOPED_TRACE(c.what);
    const size_t blocks = platform::LiveGlobalBlocks();
    PaperInfo paper = qdtest::A4Paper();
    paper.SurfaceWidth = c.surfaceWidth;
    paper.BandHeight = c.bandHeight;
    GraphicsStream stream;
    stream.PageStart();
    stream.StartDocument(settings, paper);
    c.write(stream, settings);
    stream.BlankBands(paper);
    stream.PageEnd();
    stream.EndDocument();
    std::string output = qdtest::RunJob(printer.handle(), stream.Events())->Bytes();
    // The plain document ends with 9 bytes, the 7 of the page end ~U0000\f and the 2 of ~G. What
    // stands before them is the start that each case must share.
    const std::string start = PlainDocument().substr(0, PlainDocument().size() - 9);
    const std::string end = Esc(c.pageEnd) + Esc("~G");
    // Without this check a shorter output would make the subtractions below wrap round.
    ASSERT_GE(output.size(), start.size() + end.size());
    EXPECT_EQ(output.substr(0, start.size()), start);
    EXPECT_EQ(output.substr(output.size() - end.size()), end);
    EXPECT_EQ(
        ImageCommandsIn(output.substr(start.size(), output.size() - start.size() - end.size())),
        c.images);
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
  }
  // The number of image commands that `bytes` consists of, each with its data; -1 when
  // anything else is there.
  static int ImageCommandsIn(const std::string& bytes) {
    // Walks from command to command: a header of 28 bytes has the length of its data in 5 digits
    // at offset 22. With 17472 there, the next command starts 17,500 bytes further on. Data cut
    // short carries at past the end, which gives -1 just as foreign bytes do, and empty input
    // gives 0.
    int images = 0;
    size_t at = 0;
    while (at + 28 <= bytes.size() && bytes.compare(at, 2, Esc("~P")) == 0) {
      at += 28 + std::stoul(bytes.substr(at + 22, 5));
      ++images;
    }
    return at == bytes.size() ? images : -1;
  }
  const std::string& PlainDocument() {
    if (plain_.empty()) {
      GraphicsStream stream;
      qdtest::WriteBlankDocument(stream, settings, qdtest::A4Paper(), 1);
      plain_ = qdtest::RunJob(printer.handle(), stream.Events())->Bytes();
    }
    return plain_;
  }

 private:
  std::string plain_;
};

TEST_F(SpoolMalformed, BrokenSettingsPageAndNameRecordsAreRefused) {
  for (const MalformedCase& c : kRecordCases) Check(c);
}

TEST_F(SpoolMalformed, BrokenBandImagesAreRefusedAndNeverOverrunTheImageBuffer) {
  for (const MalformedCase& c : kBandCases) Check(c);
}

// A job whose settings or page record never came whole builds no command from them: the
// records that would build one are refused and the job fails with nothing written.
TEST_F(SpoolMalformed, NoCommandIsBuiltFromRecordsThatNeverCame) {
  struct Case {
    const char* what;
    void (*write)(GraphicsStream& s, const DriverDevmode& settings);
  };
  const Case cases[] = {
      {"no page record",
       [](GraphicsStream& s, const DriverDevmode& settings) { s.Devmode(settings); }},
      // The 50 bytes wait for the rest of the record, which the next record cuts short.
      {"a page record of 50 bytes",
       [](GraphicsStream& s, const DriverDevmode& settings) {
         PaperInfo paper = qdtest::A4Paper();
         s.Devmode(settings);
         s.Name(SpoolRecord::PaperInfo);
         s.Write(Bytes(&paper, 50));
       }},
      {"no settings record",
       [](GraphicsStream& s, const DriverDevmode&) { s.Paper(qdtest::A4Paper()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicsStream stream;
    stream.PageStart();
    c.write(stream, settings);
    stream.Name(SpoolRecord::StartDoc, false);
    stream.ImageSize(2 * kColourLine, 2, false);
    stream.Name(SpoolRecord::EndPage, false);
    stream.PageEnd();
    stream.Name(SpoolRecord::EndDoc, false);
    EXPECT_EQ(qdtest::RunJob(printer.handle(), stream.Events())->Bytes(), "");
  }
}

// Random records, payload sizes, image sizes and splits: every write is answered, the job
// ends (failed exactly when a write was refused) and nothing stays allocated.
TEST_F(SpoolMalformed, RandomStreamsNeverBreakTheProcessor) {
  std::mt19937 random(5293);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const size_t blocks = platform::LiveGlobalBlocks();
  for (int round = 0; round < 10; ++round) {
    qdtest::RecordedJob job = qdtest::StartRecordedJob(printer.handle());
    ASSERT_NE(job.job, nullptr);
    std::string pending;  // bytes to write, cut at random points
    int refused = 0;
    auto flush = [&] {
      while (!pending.empty()) {
        size_t n = 1 + static_cast<size_t>(pick(static_cast<int>(pending.size())));
        if (pick(3) == 0) n = pending.size();
        DWORD written = 0;
        if (!EngWritePrinter(printer.handle(), pending.data(), static_cast<DWORD>(n), &written)) {
          ++refused;
        }
        pending.erase(0, n);
      }
    };
    for (int step = 0; step < 400; ++step) {
      LONG kind = 1 + pick(20);
      if (pick(10) == 0) {
        pending += "UNKNOWN***";
      } else if (kind != SpoolRecord::StartDoc || pick(8) == 0) {
        pending += qdtest::RecordName(kind);
      }
      if (kind == SpoolRecord::Devmode && pick(2) == 0) {
        DriverDevmode s = settings;
        auto* bytes = reinterpret_cast<BYTE*>(&s);
        for (int i = 0; i < 8; ++i) {
          bytes[72 + pick(DRIVER_DEVMODE_SIZE - 80)] = static_cast<BYTE>(random());
        }
        pending += Bytes(&s, sizeof s);
      } else if (kind == SpoolRecord::PaperInfo && pick(2) == 0) {
        PaperInfo p = qdtest::A4Paper(static_cast<SHORT>(pick(30)));
        p.SurfaceWidth = pick(3) == 0 ? static_cast<LONG>(random()) : 1 + pick(3000);
        p.BandHeight = pick(3) == 0 ? static_cast<LONG>(random()) : pick(300);
        pending += Bytes(&p, sizeof p);
      } else if (kind == SpoolRecord::ImageSize) {
        LONG rows = pick(4) == 0 ? static_cast<LONG>(random()) : pick(40);
        LONG line = pick(4) == 0 ? static_cast<LONG>(random()) : 4 * pick(2500);
        ImageSizeRecord size{static_cast<LONG>(int64_t{rows} * line), rows};
        pending += Bytes(&size, sizeof size);
        flush();
        pending += qdtest::RecordName(SpoolRecord::ColorImage + pick(4));
        flush();
        const size_t lineBytes = line > 0 && line < 20000 ? static_cast<size_t>(line) : 8;
        for (int i = 0, lines = pick(45); i < lines; ++i) {
          pending += std::string(pick(3) == 0 ? static_cast<size_t>(pick(20000)) : lineBytes, 'p');
          flush();
        }
        pending += qdtest::RecordName(SpoolRecord::ColorImageEnd + pick(4));
      } else {
        pending += std::string(static_cast<size_t>(pick(4) == 0 ? pick(300) : 0), 'q');
      }
      if (pick(5) != 0) flush();
      if (pick(40) == 0) platform::StartJobPage(job.job);
      if (pick(40) == 0) platform::EndJobPage(job.job);
    }
    flush();
    if (round % 2 == 0) {
      std::string error;
      EXPECT_EQ(platform::EndPrintJob(job.job, &error), refused == 0) << error;
      EXPECT_EQ(job.output->discarded, refused != 0);
    } else {
      platform::AbortPrintJob(job.job);
    }
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
}

}  // namespace
