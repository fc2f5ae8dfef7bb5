// Bit-block transfers between contexts and from DIB memory.
#include "platform/kernel32.h"
#include "transfer.h"

using namespace platform::gdi;

namespace {

// Maps two opposite corners instead of scaling the size, so rectangles that touch in logical units
// still touch after rounding. The corners are not sorted: a negative width or a mirrored mapping
// gives right < left, and callers pass that sign on to Transfer.
RECT DeviceRect(const DcState& state, int x, int y, int width, int height) {
  POINT a = ToDevice(state, x, y);
  POINT b = ToDevice(state, x + width, y + height);
  return {a.x, a.y, b.x, b.y};
}

BOOL StretchBetween(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  Dc* dst = FindDc(destination);
  if (dst == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The ternary operation code sits in bits 16 to 23, so SRCCOPY, 0x00CC0020, gives 0xCC.
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  TransferSource from;
  RECT sourceRect{0, 0, 0, 0};
  // The source handle is looked up only when the operation reads it, which lets PatBlt pass null.
  // A source context without a surface is refused like a bad handle.
  if (UsesSource(code)) {
    Dc* src = FindDc(source);
    if (src == nullptr || src->Target() == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    from.surface = src->Target();
    from.sourceBk = src->state.bkColor;
    sourceRect = DeviceRect(src->state, sourceX, sourceY, sourceWidth, sourceHeight);
  }
  RECT target = DeviceRect(dst->state, x, y, width, height);
  bool done = Transfer(*dst, target, sourceRect.left, sourceRect.top,
                       sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top,
                       UsesSource(code) ? &from : nullptr, rop, dst->state.stretchMode);
  return done ? TRUE : FALSE;
}

}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  return StretchBetween(destination, x, y, width, height, source, sourceX, sourceY, width, height,
                        rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  return StretchBetween(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                        sourceHeight, rop);
}

BOOL PatBlt(HDC destination, int x, int y, int width, int height, DWORD rop) {
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  // No source context is available here, so a code that reads one is refused before anything is
  // drawn.
  if (UsesSource(code)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return StretchBetween(destination, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

int StretchDIBits(HDC handle, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr || info == nullptr || bits == nullptr || !ValidDibHeader(info->bmiHeader)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<RGBQUAD> colors;
  if (!ColorTableOf(info, usage, dc, &colors)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Needs the header check above to have passed. In a bottom-up DIB of height 100, sourceY 10 and
  // sourceHeight 20 give a top row of 70.
  Surface view = Surface::View(info->bmiHeader, bits, std::move(colors));
  // DIB coordinates start at the bottom-left corner of a bottom-up DIB.
  int top = view.topDown ? sourceY : view.height - (sourceY + sourceHeight);
  TransferSource from;
  from.surface = &view;
  from.backgroundRule = false;
  // Only the target goes through the mapping; the source rectangle is already in DIB pixels.
  RECT target = DeviceRect(dc->state, x, y, width, height);
  if (!Transfer(*dc, target, sourceX, top, sourceWidth, sourceHeight, &from, rop,
                dc->state.stretchMode)) {
    return 0;
  }
  // Success returns the number of source rows without its sign, so -20 gives 20.
  return sourceHeight < 0 ? -sourceHeight : sourceHeight;
}
