/*
 * Loads the sample pictures into numbered slots and owns their memory. ReadSampleFiles empties the
 * set, fills the slots through FillBitmapData and then allocates one work buffer as large as the
 * biggest picture, so any slot's image fits it. A file that cannot be opened, read or accepted by
 * CheckSampleBitmap leaves its slot empty, and SampleSlot reports that as null. CloseSampleFile
 * releases everything.
 */
#include "colour_preview/sample_files.h"

#include <algorithm>

#include "colour_preview/sample_bitmap_check.h"
#include "platform/kernel32.h"
#include "shared/driver_services.h"
#include "shared/epd.h"

namespace {

// The file header is 14 bytes, so with a lead of 2 the information header starts 16 bytes into the
// block. Image pointers must therefore be freed through FreeFileImage, which steps back to the
// block's start.
constexpr size_t kImageLead = 2;

// Entry i fills slot i + 1, so the order here decides which picture a slot shows.
constexpr LONG kTrueColourFiles[SAMPLE_BITMAP_COUNT] = {
    EpdModule::Preview16M01, EpdModule::Preview16M02, EpdModule::Preview16M03,
    EpdModule::Preview16M04, EpdModule::ColorBalance};
constexpr LONG kPaletteFiles[SAMPLE_BITMAP_COUNT - 1] = {
    EpdModule::Preview256_01, EpdModule::Preview256_02, EpdModule::Preview256_03,
    EpdModule::Preview256_04};

// ReadFile also succeeds with fewer bytes at the end of a file, so the count is compared too.
bool ReadAll(HANDLE file, void* buffer, DWORD bytes) {
  DWORD read = 0;
  return ReadFile(file, buffer, bytes, &read, nullptr) && read == bytes;
}

// The whole file, as long as its header's size fits the file; null otherwise.
BYTE* ReadImage(HANDLE file, DWORD* size) {
  BITMAPFILEHEADER header;
  if (!ReadAll(file, &header, sizeof header)) return nullptr;
  const DWORD fileSize = SetFilePointer(file, 0, nullptr, FILE_END);
  if (fileSize == INVALID_SET_FILE_POINTER || header.bfSize < SAMPLE_COLOR_TABLE_OFFSET ||
      header.bfSize > fileSize) {
    return nullptr;
  }
  // Reading the header and measuring the file moved the pointer; the image is read again from its
  // first byte, header included. Bytes beyond bfSize are left out.
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) return nullptr;
  BYTE* image = AllocateFileImage(header.bfSize);
  if (image == nullptr) return nullptr;
  if (!ReadAll(file, image, header.bfSize)) {
    FreeFileImage(image);
    return nullptr;
  }
  *size = header.bfSize;
  return image;
}

}  // namespace

BYTE* AllocateFileImage(DWORD bytes) {
  auto* block = static_cast<BYTE*>(AllocateGlobalMemory(bytes + kImageLead));
  return block == nullptr ? nullptr : block + kImageLead;
}

void FreeFileImage(BYTE* image) {
  if (image != nullptr) FreeGlobalMemory(image - kImageLead);
}

const SampleBitmap* SampleSlot(const SampleSet* set, int slot) {
  if (set == nullptr || slot < 1 || slot > static_cast<int>(SAMPLE_BITMAP_COUNT)) return nullptr;
  const SampleBitmap& bitmap = set->Bitmaps[slot - 1];
  return bitmap.Image != nullptr ? &bitmap : nullptr;
}

HANDLE OpenSampleFile(HANDLE printer, LPCWSTR fileName) {
  if (fileName == nullptr || fileName[0] == 0) return INVALID_HANDLE_VALUE;
  WCHAR path[FILE_NAME_UNITS];
  if (!CreateFileName(printer, path, fileName)) return INVALID_HANDLE_VALUE;
  return CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void FillBitmapData(SampleSet* set, int slot, LPCWSTR fileName) {
  if (slot < 1 || slot > static_cast<int>(SAMPLE_BITMAP_COUNT)) return;
  SampleBitmap& bitmap = set->Bitmaps[slot - 1];
  // The old picture goes first, so each early return below leaves an empty slot. The work buffer
  // is not resized here; ReadSampleFiles does that after the last slot.
  FreeFileImage(bitmap.Image);
  bitmap = {};
  bitmap.hFile = OpenSampleFile(set->hPrinter, fileName);
  if (bitmap.hFile == INVALID_HANDLE_VALUE) {
    bitmap.hFile = nullptr;
    return;
  }
  DWORD size = 0;
  BYTE* image = ReadImage(bitmap.hFile, &size);
  CloseHandle(bitmap.hFile);
  bitmap.hFile = nullptr;
  if (image == nullptr) return;
  if (!CheckSampleBitmap(image, size)) {
    FreeFileImage(image);
    return;
  }
  BITMAPFILEHEADER header;
  std::copy_n(image, sizeof header, reinterpret_cast<BYTE*>(&header));
  bitmap.Image = image;
  bitmap.bfOffBits = header.bfOffBits;
  bitmap.bfSize = header.bfSize;
  const bool colourTable = header.bfOffBits > SAMPLE_COLOR_TABLE_OFFSET;
  bitmap.ColorTableOffset = colourTable ? SAMPLE_COLOR_TABLE_OFFSET : 0;
  // One picture without a colour table switches the whole set to true-colour drawing.
  if (set->PaletteSamples == 1 && !colourTable) set->PaletteSamples = 0;
}

void ReadSampleFiles(UiInfo* ui, SampleSet* set) {
  // This frees whatever pointers the set holds, so a new set must be zeroed before its first use
  // here.
  CloseSampleFile(ui, set);
  set->PaletteSamples = ui->PaletteDisplay;
  set->hPrinter = ui->hPrinter;
  set->Epd = ui->Epd;
  if (set->Epd == nullptr) return;
  const bool palette = ui->PaletteDisplay == 1;
  const size_t count = palette ? SAMPLE_BITMAP_COUNT - 1 : SAMPLE_BITMAP_COUNT;
  for (size_t i = 0; i < count; ++i) {
    const LONG module = palette ? kPaletteFiles[i] : kTrueColourFiles[i];
    FillBitmapData(set, static_cast<int>(i + 1), EpdModuleFileName(set->Epd, module));
  }
  DWORD largest = 0;
  for (const SampleBitmap& bitmap : set->Bitmaps) {
    if (bitmap.Image != nullptr) largest = std::max(largest, bitmap.bfSize);
  }
  // With no picture loaded the work buffer stays null, which the drawing functions test for.
  if (largest > 0) set->WorkBuffer = AllocateFileImage(largest);
}

void CloseSampleFile(UiInfo*, SampleSet* set) {
  if (set == nullptr) return;
  for (SampleBitmap& bitmap : set->Bitmaps) {
    FreeFileImage(bitmap.Image);
    bitmap = {};
  }
  FreeFileImage(set->WorkBuffer);
  // With the slots and this pointer cleared, a second call finds nothing to free.
  set->WorkBuffer = nullptr;
}
