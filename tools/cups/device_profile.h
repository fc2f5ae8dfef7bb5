// What the printer offers, as the driver set itself answers it: the paper sizes, sources, custom
// size limits, duplex unit and copies from the printer interface's device capabilities, the
// media types and colour presets from the EPD file's lists, the supplied stamps from the stamp
// registration file, and the printer's default job settings. The PPD is written from it and the
// CUPS filter maps a job's pages onto it, so the two cannot disagree with the driver.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "shared/devmode.h"
#include "shared/epd.h"

namespace qdcups {

// One choice of a list: the driver's code, the label the driver gives it and the PPD
// keyword made from it.
struct Choice {
  int code = 0;
  std::string label;
  std::string keyword;
};

struct PaperChoice : Choice {
  int width = 0;  // tenths of a millimetre, portrait
  int length = 0;
};

// Custom size limits in tenths of a millimetre, bounds included.
struct CustomSizeRange {
  int minWidth = 0, maxWidth = 0;
  int minLength = 0, maxLength = 0;
  bool offered() const { return maxWidth > 0 && maxLength > 0; }
};

struct DeviceProfile {
  std::string deviceName;
  std::vector<PaperChoice> papers;  // without the custom size
  CustomSizeRange customSize;
  std::vector<Choice> sources;
  std::vector<Choice> media;
  std::vector<Choice> colourPresets;  // the colour tables of the colour modes
  std::vector<Choice> stamps;         // the stamp entries in use; code: the entry's index
  std::vector<StampInfo> stampTable;  // the whole stamp registration file (empty without one)
  bool duplex = false;
  int maxCopies = 1;
  DriverDevmode defaults{};  // the printer's default job settings

  // Whether the printer makes copies of a job at all (the PPD's *cupsManualCopies False). It
  // repeats each page; it never collates.
  bool MakesCopies() const { return maxCopies > 1; }
  const PaperChoice* FindPaper(int code) const;
  const PaperChoice* FindPaperKeyword(const std::string& keyword) const;
};

// The paper code of a custom size.
inline constexpr int kCustomPaper = 256;

// Reads the profile of an open printer whose device description is model. Throws
// qd5293::CommandError naming the printer (description) when its printer interface cannot be
// loaded or answers nonsense.
DeviceProfile ReadDeviceProfile(HANDLE printer, const EpdInfo* model,
                                const std::string& description);

}  // namespace qdcups
