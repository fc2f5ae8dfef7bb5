/*
 * Plays the part of a graphics driver writing to the spooler, and measures how many bytes the
 * print job sends out. PrintDocument starts a job on an output that only counts, then writes each
 * page as named records, band by band, through the printer handle. The order of the records
 * matters: settings and paper come before the document start, and each band's size before its
 * lines. One shared SpoolSide holds the printer, the loaded module and the settings between
 * documents.
 */
#include "spool_side.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/text.h"
#include "platform/winspool.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "shared/spool_records.h"

namespace qdbench {
namespace {

constexpr LONG kBandHeight = 136;

class CountingOutput : public platform::JobOutput {
 public:
  // The counter belongs to the caller because the job takes ownership of this object, and the
  // total is still needed after the job ends.
  explicit CountingOutput(size_t* bytes) : bytes_(bytes) {}
  bool Write(const void*, size_t bytes) override {
    *bytes_ += bytes;
    return true;
  }
  bool Finish(std::string*) override { return true; }
  void Discard() override {}
  std::string LastError() const override { return {}; }

 private:
  size_t* bytes_;
};

PaperInfo Paper(const ColourPage& page) {
  PaperInfo paper{};
  paper.PrintMode = 4;
  paper.Orientation = 1;
  paper.Scaling = 10000;
  paper.Resolution = 600;
  paper.PaperWidth = 2100;
  paper.PaperLength = 2970;
  paper.PageWidthPixels = paper.ImageWidthPixels = paper.SurfaceWidth = page.width;
  paper.PageLengthPixels = paper.ImageLengthPixels = page.length;
  paper.BandHeight = kBandHeight;
  return paper;
}

class Stream {
 public:
  explicit Stream(HANDLE printer) : printer_(printer) {}
  void Write(const void* data, size_t bytes) {
    DWORD written = 0;
    if (!EngWritePrinter(printer_, const_cast<void*>(data), static_cast<DWORD>(bytes), &written)) {
      throw std::runtime_error("a spool write was refused");
    }
  }
  void Name(LONG id) {
    char name[SPOOL_NAME_SIZE];
    // The whole fixed-size array is written, so each name takes SPOOL_NAME_SIZE bytes in the
    // stream whatever its length.
    QueryUmpdCommandName(name, sizeof name, id);
    Write(name, sizeof name);
  }
  void Record(LONG id, const void* payload, size_t bytes) {
    Name(id);
    Write(payload, bytes);
  }

 private:
  HANDLE printer_;
};

}  // namespace

SpoolSide::SpoolSide() {
  // Kept loaded, so that a job does not load the module afresh.
  const std::u16string path = platform::ToUtf16(std::string(QD_BENCH_DRIVER_DIR) + "/RB3817um.so");
  module_ = LoadLibraryW(path.c_str());
  settings = printer_.defaults();
  settings.dmPrivate.PrintPaper = 9;  // A4
}

SpoolSide::~SpoolSide() {
  if (module_ != nullptr) FreeLibrary(module_);
}

size_t SpoolSide::PrintDocument(size_t count, const std::function<ColourPage(size_t)>& source) {
  size_t printed = 0;
  std::string error;
  HANDLE job = platform::StartPrintJob(printer_.handle(),
                                       std::make_unique<CountingOutput>(&printed), {}, &error);
  if (job == nullptr) throw std::runtime_error(error);
  Stream s(printer_.handle());
  for (size_t p = 0; p < count; ++p) {
    const ColourPage page = source(p);
    PaperInfo paper = Paper(page);
    platform::StartJobPage(job);
    if (p == 0) {
      // Settings go out once per document, so a change to them takes effect with the next one.
      s.Record(SpoolRecord::Devmode, &settings, sizeof settings);
      s.Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
      s.Name(SpoolRecord::StartDoc);
    } else {
      s.Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
      s.Name(SpoolRecord::StartPage);
    }
    // Rounds a line up to a multiple of 4 bytes: 4961 pixels need 14883 bytes and give 14884. The
    // source must have that many readable bytes in each line.
    const size_t line = (size_t{3} * page.width + 3) / 4 * 4;
    const LONG bands = (page.length + kBandHeight - 1) / kBandHeight;
    for (LONG band = 0; band < bands; ++band) {
      const LONG top = band * kBandHeight;
      const LONG rows = std::min(kBandHeight, page.length - top);
      ImageSizeRecord size{rows * static_cast<LONG>(line), rows};
      s.Record(SpoolRecord::ImageSize, &size, sizeof size);
      s.Name(SpoolRecord::ColorImage);
      for (LONG y = top; y < top + rows; ++y) s.Write(page.bytes + page.stride * y, line);
      s.Name(SpoolRecord::ColorImageEnd);
      // The page end goes before the last band's NextBand, not after it.
      if (band == bands - 1) s.Name(SpoolRecord::EndPage);
      s.Name(SpoolRecord::NextBand);
    }
    platform::EndJobPage(job);
  }
  s.Name(SpoolRecord::EndDoc);
  // The job is ended before the count is returned, so bytes written while it finishes are
  // included.
  if (!platform::EndPrintJob(job, &error)) throw std::runtime_error(error);
  return printed;
}

SpoolSide& Spooler() {
  // Created on first use and shared, so settings changed by one caller stay in force for the next.
  static SpoolSide spooler;
  return spooler;
}

}  // namespace qdbench
