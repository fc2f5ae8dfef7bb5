// The driver settings that the PPD's option code puts into the CUPS page header, for the
// filter to read back: which cupsInteger slot carries which setting. A slot holds 0 when the
// option was not given (the job's option of that name applies, else the printer's default),
// otherwise the choice's value + 1.
#pragma once

#include "shared/job_settings_values.h"

namespace qdcups {

enum class HeaderInteger : int {
  kColourPreset = 0,  // the colour table of the colour modes: BaseColor 1 to 4
  kTonerSave = 1,     // 0 or 1
  kCompression = 2,   // Modified Huffman coding of the image data: 0 or 1
  kStamp = 3,         // 0: none; n + 1: the stamp registration entry n
  kFineScreen = 4,    // 1: the finer screen at 300 dpi (no effect at 600 dpi)
};

// The PPD option names of those settings (also the job option names the filter reads).
inline constexpr const char* kColourPresetOption = "ColorPreset";
inline constexpr const char* kTonerSaveOption = "TonerSave";
inline constexpr const char* kCompressionOption = "ImageCompression";
inline constexpr const char* kStampOption = "Stamp";
inline constexpr const char* kFineScreenOption = "FineScreen";

// Resolution choices, and the job settings' Resolution codes of the driver: 600 dpi, 300 dpi;
// any other code is 300 dpi with the finer screen.
inline constexpr const char* kResolution600 = "600dpi";
inline constexpr const char* kResolution300 = "300dpi";
inline constexpr short kResolutionCode600 = RESOLUTION_600DPI;
inline constexpr short kResolutionCode300 = RESOLUTION_300DPI;
inline constexpr short kResolutionCode300Fine = RESOLUTION_300DPI_FINE;

// Stamp choice "None".
inline constexpr const char* kNoStamp = "None";

}  // namespace qdcups
