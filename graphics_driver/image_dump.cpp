// The band image writers: the lines of a band bitmap as they lie in memory, stride bytes
// each, padding included.
#include <cstdlib>

#include "spool_writer.h"

namespace {

// Writes the size record, the image's opening name, the lines and the closing name; the names and
// the size are written even for an empty band.
void ImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band, LONG imageId, LONG endId) {
  const LONG rows = band.bottom > band.top ? band.bottom - band.top : 0;
  // lDelta is negative for a bottom-up bitmap; the byte count needs its magnitude alone.
  const LONG stride = surface != nullptr ? std::abs(surface->lDelta) : 0;
  const bool readable = surface != nullptr && surface->pvScan0 != nullptr && band.top >= 0 &&
                        band.bottom <= surface->sizlBitmap.cy;
  // A missing surface or a band outside the bitmap gives 0 bytes and 0 rows, so the loop below
  // does not touch the surface.
  ImageSizeRecord size{readable ? stride * rows : 0, readable ? rows : 0};
  WriteRecordName(pdev, SpoolRecord::ImageSize);
  WriteBuffer(pdev, &size, sizeof size);
  WriteRecordName(pdev, imageId);
  for (LONG y = 0; y < size.ImageRows; ++y) {
    // pvScan0 is the top line in either direction: with lDelta -128 and band.top 2 the first line
    // lies 256 bytes before it.
    const BYTE* line = static_cast<const BYTE*>(surface->pvScan0) +
                       static_cast<ptrdiff_t>(surface->lDelta) * (band.top + y);
    WriteBuffer(pdev, line, static_cast<DWORD>(stride));
  }
  WriteRecordName(pdev, endId);
}

}  // namespace

void ColorImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band) {
  ImageDump(pdev, surface, band, SpoolRecord::ColorImage, SpoolRecord::ColorImageEnd);
}

void GrayImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band) {
  ImageDump(pdev, surface, band, SpoolRecord::GrayImage, SpoolRecord::GrayImageEnd);
}

void BlackImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band) {
  ImageDump(pdev, surface, band, SpoolRecord::BlackImage, SpoolRecord::BlackImageEnd);
}

void BalcTextImageDump(PDEV* pdev, const SURFOBJ* surface, const RECTL& band) {
  ImageDump(pdev, surface, band, SpoolRecord::BlackText, SpoolRecord::BlackTextEnd);
}
