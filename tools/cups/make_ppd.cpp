// qd5293-make-ppd --driver DIR -o FILE [--version TEXT]
// Writes the PPD file of the driver directory's printer: asks the driver set itself (the
// printer interface's device capabilities, the EPD file, the graphics driver's page geometry
// for every paper), so that the PPD offers exactly what the driver prints. Run by the build.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "device_profile.h"
#include "job_records/record_file.h"
#include "paper_geometry.h"
#include "ppd_writer.h"
#include "printer_access/printer_session.h"
#include "private_home.h"
#include "tool_support/tool_error.h"

namespace {

using namespace qdcups;

struct Arguments {
  std::string driver;
  std::string output;
  std::string version = "0.1";
};

// Reads options in any order; when one is repeated, the last value wins. The value lambda takes
// the next argument and advances i, so the loop does not see that argument as an option. A missing
// directory or output file throws UsageError, which main turns into exit status 2.
Arguments Parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw qd5293::UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--driver") {
      a.driver = value();
    } else if (arg == "-o") {
      a.output = value();
    } else if (arg == "--version") {
      a.version = value();
    } else {
      throw qd5293::UsageError("unknown argument '" + arg + "'");
    }
  }
  if (a.driver.empty() || a.output.empty())
    throw qd5293::UsageError("give --driver DIR and -o FILE");
  return a;
}

// The margins of custom sizes: the largest the driver leaves at the corners of the range.
Margins CustomMargins(HANDLE printer, const DeviceProfile& profile) {
  Margins m;
  const CustomSizeRange& r = profile.customSize;
  // Tries the four corners of the range, shortest and longest with narrowest and widest, and keeps
  // the largest margin met on each side.
  for (int width : {r.minWidth, r.maxWidth}) {
    for (int length : {r.minLength, r.maxLength}) {
      PrintableArea area;
      std::string error;
      if (!DriverPrintableArea(printer, profile.defaults, kCustomPaper, width, length, &area,
                               &error)) {
        throw qd5293::CommandError("the graphics driver refuses a custom size of " +
                                   std::to_string(width) + " x " + std::to_string(length) +
                                   " tenths of a millimetre: " + error);
      }
      m.left = std::max(m.left, area.left);
      m.top = std::max(m.top, area.top);
      // The driver gives a left edge and a printable width, so the right margin is what remains of
      // the sheet. A width of 2100 tenths of a millimetre is about 595.3 points; with a left edge
      // of 12 and a printable width of 570, about 13.3 points remain.
      m.right = std::max(m.right, TenthsMmToPoints(width) - area.left - area.width);
      m.bottom = std::max(m.bottom, TenthsMmToPoints(length) - area.top - area.height);
    }
  }
  return m;
}

int Run(const Arguments& a) {
  // The private home is made before the session and, being declared first, outlives it.
  PrivateHome home;
  qd5293::PrinterSession session("", a.driver);
  PpdContents contents;
  contents.version = a.version;
  contents.profile = ReadDeviceProfile(session.handle(), session.model(), session.description());
  for (const PaperChoice& paper : contents.profile.papers) {
    PaperArea p{paper, {}};
    std::string error;
    // A paper the driver refuses costs just that paper and a warning, whereas a refused custom
    // size in CustomMargins ends the run. Papers that pass are stored with their printable area.
    if (!DriverPrintableArea(session.handle(), contents.profile.defaults, paper.code, paper.width,
                             paper.length, &p.area, &error)) {
      std::fprintf(stderr, "qd5293-make-ppd: warning: paper %d (%s) left out: %s\n", paper.code,
                   paper.label.c_str(), error.c_str());
      continue;
    }
    contents.papers.push_back(p);
  }
  // A PPD without any page size would be of no use, so this fails before anything is written.
  if (contents.papers.empty()) {
    throw qd5293::CommandError(session.description() + ": the driver prints on no paper size");
  }
  if (contents.profile.customSize.offered()) {
    contents.customMargins = CustomMargins(session.handle(), contents.profile);
  }
  const std::string text = WritePpd(contents);
  qd5293::WriteOutputFile(a.output, std::vector<BYTE>(text.begin(), text.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(Parse(argc, argv));
  } catch (const qd5293::UsageError& e) {
    std::fprintf(stderr, "qd5293-make-ppd: %s\n", e.what());
    return 2;
  } catch (const qd5293::CommandError& e) {
    std::fprintf(stderr, "qd5293-make-ppd: %s\n", e.what());
    return 1;
  }
}
