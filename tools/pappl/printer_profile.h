// What the printer offers, as the driver set itself answers it: the paper sizes with the
// margins the graphics driver leaves on each, the sources, the custom size limits, duplex and
// copies from the printer interface's device capabilities; the media types from the EPD file;
// the resolutions and colour from the graphics driver enabled for them; and the printer's
// default job settings. The printer application's driver and its jobs both read it, so what
// is offered over IPP never disagrees with what the driver prints.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

namespace qdpappl {

// One choice of a list: the driver's code, its label and the IPP keyword made from it.
struct Choice {
  int code = 0;
  std::string label;
  std::string keyword;
};

struct Paper : Choice {
  // The sheet, portrait, in hundredths of a millimetre.
  int width = 0;
  int length = 0;
  // Where the driver cannot print, in hundredths of a millimetre (at 300 dpi; the driver's
  // margins are the same at 600 dpi up to a pixel).
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The custom size limits in hundredths of a millimetre, bounds included.
struct CustomSizeRange {
  int minWidth = 0, maxWidth = 0;
  int minLength = 0, maxLength = 0;
  bool offered() const { return maxWidth > 0 && maxLength > 0; }
};

struct Resolution {
  int dpi = 0;
  SHORT code = 0;  // the job settings' Resolution
};

struct PrinterProfile {
  std::string deviceName;
  std::vector<Paper> papers;  // without the custom size
  CustomSizeRange customSize;
  std::vector<Choice> sources;
  std::vector<Choice> mediaTypes;
  std::vector<Resolution> resolutions;  // lowest first
  bool colour = false;
  bool duplex = false;
  int maxCopies = 1;
  DriverDevmode defaults{};

  const Paper* FindPaper(int code) const;
  const Choice* FindSource(int code) const;
  const Choice* FindMediaType(int code) const;
  const Resolution* FindResolution(int dpi) const;
};

// The paper code of a custom size.
inline constexpr int kCustomPaper = 256;

// Reads the profile of an open printer whose device description is model. False with a
// message naming the printer (description) and the fault when the driver set cannot answer.
bool ReadPrinterProfile(HANDLE printer, const EpdInfo* model, const std::string& description,
                        PrinterProfile* profile, std::string* error);

}  // namespace qdpappl
