// Surfaces: bitmaps with pixels the engine or the caller owns, and device surfaces that a
// driver draws. Each lives in a registry under a handle that is never reused, so a deleted
// or forged handle is refused.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine_internal.h"
#include "platform/graphics_objects.h"

namespace {

// Plugs std::free into unique_ptr because EngCreateBitmap gets its memory from malloc or calloc,
// which delete must not release.
struct FreeBits {
  void operator()(BYTE* p) const { std::free(p); }
};

struct Surface {
  SURFOBJ so{};
  // Set only when EngCreateBitmap allocated the pixels itself. For caller memory it stays empty,
  // so deleting the surface leaves those pixels alone.
  std::unique_ptr<BYTE, FreeBits> ownedBits;
  FLONG hooks = 0;
  bool banding = false;
  // Raised by EngLockSurface and lowered by EngUnlockSurface, never below zero.
  int locks = 0;
};

// The limit on cjBits and, since there is at least one row, on the stride too. Both the stride and
// its negative therefore fit in the LONG lDelta.
constexpr uint64_t kLargestBitmap = 0x7FFFFFFF;

std::mutex g_mutex;
std::unordered_map<HSURF, std::unique_ptr<Surface>> g_byHandle;
// A second index over the same surfaces, keyed by the address of the embedded SURFOBJ. It owns
// nothing, so its entries must be added and erased together with those of g_byHandle.
std::unordered_map<const SURFOBJ*, Surface*> g_byObject;
uintptr_t g_nextHandle = 0x5000;
ULONG g_nextUniq = 1;

// The caller must already hold g_mutex, which is not recursive. The pointer belongs to the
// registry and dies with the entry.
Surface* FindLocked(HSURF hsurf) {
  auto it = g_byHandle.find(hsurf);
  return it != g_byHandle.end() ? it->second.get() : nullptr;
}

// Takes ownership and gives the surface its handle and iUniq under one lock. The counter moves
// before use, so the first handle is 0x5010 and the next 0x5020.
HSURF Register(std::unique_ptr<Surface> surface) {
  std::lock_guard lock(g_mutex);
  g_nextHandle += 0x10;
  auto hsurf = reinterpret_cast<HSURF>(g_nextHandle);
  surface->so.hsurf = hsurf;
  surface->so.iUniq = g_nextUniq++;
  // This must come before the move below, which empties the unique_ptr. The Surface stays where it
  // is on the heap, so the address used as key remains valid.
  g_byObject[&surface->so] = surface.get();
  g_byHandle[hsurf] = std::move(surface);
  return hsurf;
}

}  // namespace

namespace engine {

// Zero means an unknown format, and EngCreateBitmap relies on that to refuse it.
ULONG BitsPerPixelOfFormat(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP:
    case BMF_4RLE: return 4;
    case BMF_8BPP:
    case BMF_8RLE: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

// The pointer serves only as a lookup key until it is found, so null or an address that is not
// registered gives false without being read. Device surfaces are refused too, and on false the
// view is left untouched.
bool BitmapOf(const SURFOBJ* pso, BitmapView* view) {
  std::lock_guard lock(g_mutex);
  auto it = g_byObject.find(pso);
  if (it == g_byObject.end()) return false;
  const SURFOBJ& so = it->second->so;
  if (so.iType != STYPE_BITMAP || so.pvBits == nullptr) return false;
  view->scan0 = static_cast<BYTE*>(so.pvScan0);
  view->delta = so.lDelta;
  view->width = so.sizlBitmap.cx;
  view->height = so.sizlBitmap.cy;
  view->format = so.iBitmapFormat;
  view->bpp = BitsPerPixelOfFormat(so.iBitmapFormat);
  view->bits = static_cast<const BYTE*>(so.pvBits);
  view->bitsSize = so.cjBits;
  return true;
}

SURFOBJ* SurfaceObjectOf(HSURF hsurf) {
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  return s != nullptr ? &s->so : nullptr;
}

}  // namespace engine

// For run-length formats lWidth is the byte size of the whole bitmap and must be given. For the
// others it is the bytes per row, with 0 asking for rows rounded up to 4 bytes. Null is returned
// for a bad argument, an oversized bitmap or failed allocation.
HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  ULONG bpp = engine::BitsPerPixelOfFormat(iFormat);
  if (bpp == 0 || sizl.cx <= 0 || sizl.cy <= 0 || lWidth < 0) return nullptr;
  uint64_t bytes = 0;
  uint64_t stride = 0;
  if (engine::IsRleFormat(iFormat)) {
    if (lWidth == 0) return nullptr;
    bytes = static_cast<uint64_t>(lWidth);
  } else {
    // The fewest whole bytes that hold a row. At 24 bits and 5 pixels that is (120 + 7) / 8 = 15,
    // while the default stride is (120 + 31) / 32 * 4 = 16. A caller's stride is not rounded, only
    // refused when below the smallest.
    uint64_t smallest = (static_cast<uint64_t>(sizl.cx) * bpp + 7) / 8;
    stride = lWidth != 0 ? static_cast<uint64_t>(lWidth)
                         : (static_cast<uint64_t>(sizl.cx) * bpp + 31) / 32 * 4;
    if (stride < smallest) return nullptr;
    bytes = stride * static_cast<uint64_t>(sizl.cy);
  }
  if (bytes > kLargestBitmap) return nullptr;

  auto surface = std::make_unique<Surface>();
  BYTE* bits = static_cast<BYTE*>(pvBits);
  if (bits == nullptr) {
    void* block = (fl & BMF_NOZEROINIT) != 0 ? std::malloc(bytes) : std::calloc(1, bytes);
    if (block == nullptr) return nullptr;
    surface->ownedBits.reset(static_cast<BYTE*>(block));
    bits = surface->ownedBits.get();
  }
  SURFOBJ& so = surface->so;
  so.sizlBitmap = sizl;
  so.cjBits = static_cast<ULONG>(bytes);
  so.pvBits = bits;
  so.iBitmapFormat = iFormat;
  so.iType = STYPE_BITMAP;
  // Only these two caller flags are kept, and BMF_USERMEM is derived from pvBits rather than taken
  // from fl.
  so.fjBitmap = static_cast<USHORT>((fl & (BMF_TOPDOWN | BMF_NOZEROINIT)) |
                                    (pvBits != nullptr ? BMF_USERMEM : 0));
  if (engine::IsRleFormat(iFormat)) {
    so.pvScan0 = bits;
    so.lDelta = 0;
  } else if ((fl & BMF_TOPDOWN) != 0) {
    so.pvScan0 = bits;
    so.lDelta = static_cast<LONG>(stride);
  } else {
    // Without BMF_TOPDOWN the top row lies last in memory, so scanning starts there and steps
    // backwards. With 3 rows of 4 bytes, pvScan0 is bits + 8 and lDelta is -4.
    so.pvScan0 = bits + stride * static_cast<uint64_t>(sizl.cy - 1);
    so.lDelta = -static_cast<LONG>(stride);
  }
  return reinterpret_cast<HBITMAP>(Register(std::move(surface)));
}

// No pixel memory is attached: pvBits stays null and the type is STYPE_DEVICE. The device and
// hooks stay empty until EngAssociateSurface fills them in.
HSURF EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  if (sizl.cx <= 0 || sizl.cy <= 0) return nullptr;
  auto surface = std::make_unique<Surface>();
  SURFOBJ& so = surface->so;
  so.dhsurf = dhsurf;
  so.sizlBitmap = sizl;
  so.iBitmapFormat = iFormatCompat;
  so.iType = STYPE_DEVICE;
  return Register(std::move(surface));
}

BOOL EngMarkBandingSurface(HSURF hsurf) {
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  if (s == nullptr) return FALSE;
  s->banding = true;
  return TRUE;
}

BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
  if (!engine::IsDevice(hdev)) return FALSE;
  // The device is checked and its dhpdev fetched before g_mutex is taken, so neither engine call
  // runs while the registry is locked.
  DHPDEV dhpdev = engine::PdevOfDevice(hdev);
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  if (s == nullptr) return FALSE;
  s->so.hdev = hdev;
  s->so.dhpdev = dhpdev;
  s->hooks = flHooks;
  return TRUE;
}

SURFOBJ* EngLockSurface(HSURF hsurf) {
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  if (s == nullptr) return nullptr;
  ++s->locks;
  return &s->so;
}

void EngUnlockSurface(SURFOBJ* pso) {
  std::lock_guard lock(g_mutex);
  auto it = g_byObject.find(pso);
  // An unknown object or an unmatched unlock is ignored.
  if (it != g_byObject.end() && it->second->locks > 0) --it->second->locks;
}

BOOL EngDeleteSurface(HSURF hsurf) {
  // Declared before the lock so that it is destroyed after it: the pixels are freed once the mutex
  // has been released.
  std::unique_ptr<Surface> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_byHandle.find(hsurf);
  if (it == g_byHandle.end()) return FALSE;
  doomed = std::move(it->second);
  g_byHandle.erase(it);
  // The Surface is still alive in doomed, so its address can still serve as the key here.
  g_byObject.erase(&doomed->so);
  return TRUE;
}

namespace platform {

BOOL IsBandingSurface(HSURF hsurf) {
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  return s != nullptr && s->banding ? TRUE : FALSE;
}

// Returns 0 both for an unknown handle and for a surface without hooks, so callers cannot tell the
// two apart.
FLONG SurfaceHooks(HSURF hsurf) {
  std::lock_guard lock(g_mutex);
  Surface* s = FindLocked(hsurf);
  return s != nullptr ? s->hooks : 0;
}

}  // namespace platform
