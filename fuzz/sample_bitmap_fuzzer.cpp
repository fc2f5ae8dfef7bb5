// The colour preview's sample pictures: any file beside the driver's data file is read into a
// slot of the sample set as the document sheet reads it, refused or kept, and a kept one is
// recoloured and drawn through both preview paths (24-bit pixel by pixel, 256-colour through
// its colour table and a logical palette) into a small target, as the colour page draws it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "colour_preview/sample_bitmap_check.h"
#include "colour_preview/sample_drawing.h"
#include "colour_preview/sample_files.h"
#include "fuzz_printer.h"
#include "fuzz_support.h"
#include "platform/wingdi.h"

namespace {

constexpr int kTargetWidth = 23;
constexpr int kTargetHeight = 17;

HDC gTarget = nullptr;

void Draw(SampleSet& set, LONG paletteSamples) {
  set.PaletteSamples = paletteSamples;
  set.hDC = gTarget;
  set.ItemRect[0] = 1;
  set.ItemRect[1] = 2;
  set.ItemRect[2] = kTargetWidth;
  set.ItemRect[3] = kTargetHeight - 1;
  set.Color.BaseColor = 2;
  set.Color.Lightness = 3;
  set.Color.Contrast = -2;
  set.Color.Red = 1;
  if (paletteSamples == 1) {
    DrawColorPaletteBmp(&set, 1);
  } else {
    DrawRGBColorBmp(&set, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  qdfuzz::TempPrinter();
  gTarget = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kTargetWidth;
  info.bmiHeader.biHeight = -kTargetHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(gTarget, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  QD_FUZZ_CHECK(bitmap != nullptr);
  SelectObject(gTarget, bitmap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qdfuzz::FuzzPrinter& printer = qdfuzz::TempPrinter();
  qdfuzz::WriteFile(printer.File("sample.bmp"), data, size);
  // The reader takes the bytes the file header's bfSize names (bytes after them are no part
  // of the picture) when the file has that many.
  DWORD declared = 0;
  if (size >= 6) std::memcpy(&declared, data + 2, sizeof declared);
  const bool accepted = declared <= size && CheckSampleBitmap(data, declared) == 1;

  SampleSet set{};
  set.hPrinter = printer.handle;
  set.PaletteSamples = 1;
  FillBitmapData(&set, 1, u"sample.bmp");
  const SampleBitmap* slot = SampleSlot(&set, 1);
  // Kept exactly when those bytes are a sample picture, and then as they are in the file.
  QD_FUZZ_CHECK((slot != nullptr) == accepted);
  if (slot != nullptr) {
    QD_FUZZ_CHECK(slot->bfSize == declared && std::memcmp(slot->Image, data, declared) == 0);
    QD_FUZZ_CHECK(slot->bfOffBits >= SAMPLE_COLOR_TABLE_OFFSET && slot->bfOffBits <= declared);
    set.WorkBuffer = AllocateFileImage(slot->bfSize);
    QD_FUZZ_CHECK(set.WorkBuffer != nullptr);
    Draw(set, 1);
    Draw(set, 0);
  }
  CloseSampleFile(nullptr, &set);
  return 0;
}
