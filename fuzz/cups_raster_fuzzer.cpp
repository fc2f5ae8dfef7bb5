// CUPS raster as the filter rastertoqd5293 reads it: the stream through the filter's raster
// input (libcups' reader over a descriptor), each page header mapped onto the job settings of
// the build's driver set as the filter maps it, and the lines of every page the printer takes
// read as the filter reads them. Pages and line bytes an input may make are bounded (the
// stream's run-length coding turns a few bytes into many lines); drawing through the driver
// set is left to the filter's tests.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device_profile.h"
#include "fuzz_support.h"
#include "page_settings.h"
#include "platform/kernel32.h"
#include "printer_access/printer_install.h"
#include "printer_access/printer_session.h"
#include "raster_input.h"

namespace {

constexpr int kMostPages = 4;
constexpr size_t kMostLineBytes = size_t{256} << 10;

// The job's options; the input's size picks one set.
constexpr const char* kOptions[] = {"", "ColorPreset=2 TonerSave=on Stamp=1 FineScreen=yes",
                                    "media=A4 ImageCompression=maybe Stamp=None ColorPreset=Vivid"};

std::unique_ptr<qd5293::PrinterSession> gSession;
qdcups::DeviceProfile gProfile;
int gInput = -1;

void Feed(const uint8_t* data, size_t size) {
  QD_FUZZ_CHECK(ftruncate(gInput, 0) == 0);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(gInput, data + done, size - done, static_cast<off_t>(done));
    QD_FUZZ_CHECK(n > 0);
    done += static_cast<size_t>(n);
  }
  QD_FUZZ_CHECK(lseek(gInput, 0, SEEK_SET) == 0);
}

bool SettingsHoldTogether(const cups_page_header2_t& h, const qdcups::PageSettings& page) {
  const DEVMODEW& pub = page.record.dmPublic;
  const unsigned bits = page.raster == qdcups::RasterKind::kRgb ? 24 : 8;
  return (page.dpi == 300 || page.dpi == 600) && h.cupsBitsPerPixel == bits &&
         h.cupsBytesPerLine >= static_cast<unsigned long long>(h.cupsWidth) * bits / 8 &&
         pub.dmPaperWidth > 0 && pub.dmPaperLength >= pub.dmPaperWidth && pub.dmCopies >= 1 &&
         pub.dmCopies <= gProfile.maxCopies &&
         (pub.dmColor == DMCOLOR_COLOR) == (page.raster == qdcups::RasterKind::kRgb);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  // The driver's modules stay loaded: the fuzzer's coverage counters of a module must outlive
  // the run, and the profile loads and frees the printer interface.
  for (const char* module : {"RB3817ui.so", "QD5293km.so", "QD5293ra.so", "RB3817cm.so"}) {
    const std::u16string path = qdfuzz::Utf16(std::string(QD_DRIVER_DIR) + "/" + module);
    QD_FUZZ_CHECK(LoadLibraryW(path.c_str()) != nullptr);
  }
  qd5293::AddPrinter("QD5293", QD_DRIVER_DIR);
  gSession = std::make_unique<qd5293::PrinterSession>("QD5293", "");
  gProfile =
      qdcups::ReadDeviceProfile(gSession->handle(), gSession->model(), gSession->description());
  gInput = memfd_create("cups-raster", MFD_CLOEXEC);
  if (gInput < 0) {
    std::perror("cups_raster fuzzer: memfd_create");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdcups::JobOptions job;
  std::string error;
  QD_FUZZ_CHECK(qdcups::ParseJobOptions("2", kOptions[size % 3], &job, &error));
  Feed(data, size);
  qdcups::RasterInput input(gInput);
  if (!input.open()) return 0;
  size_t lineBytes = 0;
  std::vector<unsigned char> line;
  cups_page_header2_t header;
  for (int pages = 0; pages < kMostPages && input.NextHeader(&header); ++pages) {
    qdcups::PageSettings page;
    if (!qdcups::MapPageHeader(header, job, gProfile, &page, &error)) {
      QD_FUZZ_CHECK(!error.empty());
      return 0;  // the filter stops the job at a page it cannot print
    }
    QD_FUZZ_CHECK(SettingsHoldTogether(header, page));
    for (const std::string& warning : page.warnings) QD_FUZZ_CHECK(!warning.empty());
    line.resize(header.cupsBytesPerLine);
    for (unsigned y = 0; y < header.cupsHeight; ++y) {
      if (lineBytes + line.size() > kMostLineBytes) return 0;
      lineBytes += line.size();
      if (!input.ReadLine(line.data(), header.cupsBytesPerLine)) return 0;
    }
  }
  return 0;
}
