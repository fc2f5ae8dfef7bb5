// The spool-side processor RB3817um.so as the spooler drives it: a print job on a printer
// whose "SPLUserModePrinterDriver" names the module (DrvSplStartDoc), the graphics driver's
// writes, each one DrvSplWritePrinter call, page boundaries (DrvSplStartPage/DrvSplEndPage),
// then DrvSplEndDoc and DrvSplClose, or DrvSplAbort. Any write sequence may be refused write
// by write, but none may crash the module, hang it or make it touch memory it does not own,
// and every job ends with the job lock free for the next.
//
// The input: a 4-byte head, then operations.
//   head[0] bits 0-1  what is written before the operations: 0 nothing; 1 the settings
//                     record; 2 settings, a small page's geometry and the start of the
//                     document; 3 the same with the A4 page at 600 dpi
//           bit 2     the job is aborted instead of ended
//           bit 3     Compress; bit 4 TonerSave; bit 5 the stamp; bit 6 WhitePaper
//   head[1]           the colour mode of the settings (0 keeps the default)
//   head[2]           the print mode of the page geometry (0 keeps 4)
//   head[3]           bit 0: 300 dpi geometry
// Each operation starts with a 16-bit little-endian word w:
//   w < 0xFFF0  one write of the next w bytes (fewer when the input ends)
//   0xFFFF      page start        0xFFFE  page end
//   0xFFFD      count (16 bits), length (16 bits), fill (8 bits): count writes of length
//               bytes of fill, as the lines of a band image arrive
//   0xFFFC      id (8 bits): one write of that record's name
//   0xFFFB      id (8 bits), then the rest of the operation as w: the record's name and the
//               payload in a single write
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/kernel32.h"
#include "platform/print_job.h"
#include "platform/printer_store.h"
#include "platform/winspool.h"
#include "shared/devmode.h"
#include "shared/epd.h"
#include "shared/job_settings.h"
#include "shared/spool_records.h"

namespace {

// Image bytes one input may make with repeated writes; enough for a few A4 colour bands.
constexpr size_t kMostRepeatedBytes = size_t{8} << 20;

class DiscardingOutput : public platform::JobOutput {
 public:
  bool Write(const void*, size_t) override { return true; }
  bool Finish(std::string*) override { return true; }
  void Discard() override {}
  std::string LastError() const override { return {}; }
};

HANDLE gPrinter = nullptr;
DriverDevmode gDefaults{};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ == size_; }
  size_t left() const { return size_ - at_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  const uint8_t* Take(size_t* bytes) {
    if (*bytes > left()) *bytes = left();
    const uint8_t* at = data_ + at_;
    at_ += *bytes;
    return at;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Write(const void* data, size_t bytes) {
  DWORD written = 0;
  const BOOL ok =
      EngWritePrinter(gPrinter, const_cast<void*>(data), static_cast<DWORD>(bytes), &written);
  QD_FUZZ_CHECK(written <= bytes);
  (void)ok;
}

std::string Name(LONG id) {
  char name[SPOOL_NAME_SIZE] = {};
  QueryUmpdCommandName(name, sizeof name, id);
  return std::string(name, sizeof name);
}

void Record(LONG id, const void* payload, size_t bytes) {
  const std::string name = Name(id);
  Write(name.data(), name.size());
  Write(payload, bytes);
}

PaperInfo Geometry(bool a4, SHORT printMode, bool lowResolution) {
  PaperInfo paper{};
  paper.PrintMode = printMode;
  paper.Orientation = 1;
  paper.Scaling = 10000;
  paper.Resolution = lowResolution ? 300 : 600;
  paper.PaperWidth = 2100;
  paper.PaperLength = 2970;
  const LONG scale = lowResolution ? 2 : 1;
  const LONG width = a4 ? 4961 / scale : 61;
  const LONG length = a4 ? 7014 / scale : 40;
  paper.PrintPaperWidth = paper.PageWidthPixels = paper.ImageWidthPixels = width;
  paper.PrintPaperLength = paper.PageLengthPixels = paper.ImageLengthPixels = length;
  paper.SurfaceWidth = width;
  paper.BandHeight = a4 ? 136 / scale : 16;
  return paper;
}

void Prelude(Reader& in) {
  const uint8_t flags = in.Byte();
  const uint8_t colourMode = in.Byte();
  const uint8_t printMode = in.Byte();
  const uint8_t geometry = in.Byte();
  const int prelude = flags & 3;
  if (prelude == 0) return;
  DriverDevmode settings = gDefaults;
  settings.dmPrivate.PrintPaper = 9;  // A4
  settings.dmPrivate.Compress = (flags & 0x08) != 0 ? 1 : 0;
  settings.dmPrivate.TonerSave = (flags & 0x10) != 0 ? 1 : 0;
  settings.dmPrivate.Stamp = (flags & 0x20) != 0 ? 1 : 0;
  settings.dmPrivate.WhitePaper = (flags & 0x40) != 0 ? 1 : 0;
  if (colourMode != 0) settings.dmPrivate.ColorMode = colourMode;
  Record(SpoolRecord::Devmode, &settings, sizeof settings);
  if (prelude == 1) return;
  const PaperInfo paper = Geometry(prelude == 3, printMode != 0 ? printMode : 4, geometry & 1);
  Record(SpoolRecord::PaperInfo, &paper, sizeof paper);
  if (settings.dmPrivate.Stamp == 1) Write(Name(SpoolRecord::Watermark).data(), SPOOL_NAME_SIZE);
  Write(Name(SpoolRecord::StartDoc).data(), SPOOL_NAME_SIZE);
}

void Operations(Reader& in, HANDLE job) {
  size_t repeated = 0;
  std::vector<uint8_t> line;
  while (!in.empty()) {
    const uint16_t w = in.Word();
    if (w < 0xFFF0) {
      size_t bytes = w;
      const uint8_t* data = in.Take(&bytes);
      Write(data, bytes);
      continue;
    }
    switch (w) {
      case 0xFFFF: platform::StartJobPage(job); break;
      case 0xFFFE: platform::EndJobPage(job); break;
      case 0xFFFD: {
        const size_t count = in.Word();
        const size_t length = in.Word();
        const uint8_t fill = in.Byte();
        line.assign(length, fill);
        for (size_t i = 0; i < count && repeated + length <= kMostRepeatedBytes; ++i) {
          Write(line.data(), line.size());
          repeated += length;
        }
        break;
      }
      case 0xFFFC: {
        const std::string name = Name(in.Byte());
        Write(name.data(), name.size());
        break;
      }
      case 0xFFFB: {
        std::string bytes = Name(in.Byte());
        size_t payload = in.Word();
        const uint8_t* data = in.Take(&payload);
        bytes.append(reinterpret_cast<const char*>(data), payload);
        Write(bytes.data(), bytes.size());
        break;
      }
      default: break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  // The modules stay loaded, as in a spooler that keeps them between jobs (and because the
  // fuzzer's coverage counters of a module must outlive the run).
  for (const char* module : {"RB3817um.so", "RB3817cm.so"}) {
    const std::u16string path = qdfuzz::Utf16(std::string(QD_DRIVER_DIR) + "/" + module);
    QD_FUZZ_CHECK(LoadLibraryW(path.c_str()) != nullptr);
  }
  platform::PrinterRecord record{"Spool Fuzz Printer", "QD5293",      QD_DRIVER_DIR,
                                 "QD5293.epd",         "QD5293km.so", "RB3817ui.so"};
  const std::u16string module = u"RB3817um.so";
  const auto* bytes = reinterpret_cast<const BYTE*>(module.c_str());
  record.data["SPLUserModePrinterDriver"] = {
      REG_SZ, std::vector<BYTE>(bytes, bytes + (module.size() + 1) * sizeof(char16_t))};
  gPrinter = platform::OpenUnlistedPrinter(record);
  QD_FUZZ_CHECK(gPrinter != nullptr);
  EpdInfo* model = CreateEpdInfo(gPrinter, u"Spool Fuzz Printer", EPD_READ_ALL);
  QD_FUZZ_CHECK(model != nullptr);
  QD_FUZZ_CHECK(SetDefaultDEVMODE(&gDefaults, model, FALSE) == 1);
  DestroyEpdInfo(model);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  HANDLE job = platform::StartPrintJob(gPrinter, std::make_unique<DiscardingOutput>(), {}, &error);
  // The job lock of the previous job was left at its close.
  QD_FUZZ_CHECK(job != nullptr);
  QD_FUZZ_CHECK(platform::PrintJobHasSpoolModule(job));
  Reader in(data, size);
  const bool abort = size > 0 && (data[0] & 0x04) != 0;
  platform::StartJobPage(job);
  Prelude(in);
  Operations(in, job);
  if (abort) {
    platform::AbortPrintJob(job);
  } else {
    platform::EndPrintJob(job, &error);
  }
  return 0;
}
