// Brush objects: a solid device colour, or a pattern that the driver owning the brush's
// target realizes on demand (through its DrvRealizeBrush) into a block the engine gives it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "brush_registry.h"
#include "color_translation.h"
#include "engine_internal.h"
#include "platform/graphics_objects.h"

namespace {

// The engine's record around the BRUSHOBJ that callers hold. It owns its pattern and mask copies,
// the xlate clone and the blocks, all released by Destroy, while target is only a handle to
// someone else's surface.
struct EngineBrush {
  BRUSHOBJ bo{};
  HSURF target = nullptr;
  HSURF pattern = nullptr;
  HSURF mask = nullptr;
  XLATEOBJ* xlate = nullptr;
  ULONG hatch = HS_DDI_MAX;
  void* pending = nullptr;  // the block of the realization in progress
  std::vector<void*> blocks;
};

// Guards the map and the records in it; functions ending in Locked expect it to be held. It is not
// recursive, so it must be released before a driver is called, because the driver calls back into
// BRUSHOBJ_pvAllocRbrush.
std::mutex g_mutex;
std::unordered_map<const BRUSHOBJ*, std::unique_ptr<EngineBrush>> g_brushes;

EngineBrush* FindLocked(const BRUSHOBJ* pbo) {
  auto it = g_brushes.find(pbo);
  return it != g_brushes.end() ? it->second.get() : nullptr;
}

// Leaves brush->pending as it was, so a caller that passes the pending block has to overwrite that
// field afterwards.
void ForgetBlockLocked(EngineBrush* brush, void* block) {
  std::erase(brush->blocks, block);
  std::free(block);
}

// A top-down engine copy of the top-left width × height pixels of an engine bitmap.
HSURF CopyBitmap(const engine::BitmapView& from, LONG width, LONG height) {
  HBITMAP copy = EngCreateBitmap({width, height}, 0, from.format, BMF_TOPDOWN, nullptr);
  SURFOBJ* to = engine::SurfaceObjectOf(reinterpret_cast<HSURF>(copy));
  if (to == nullptr) return nullptr;
  // Rounds a row up to whole bytes: 10 pixels at 1 bpp take 2. Copying row by row lets the two
  // bitmaps differ in stride and row order.
  size_t bytes = (static_cast<size_t>(width) * from.bpp + 7) / 8;
  for (LONG y = 0; y < height; ++y) {
    std::memcpy(static_cast<BYTE*>(to->pvScan0) + static_cast<ptrdiff_t>(y) * to->lDelta,
                from.Row(y), bytes);
  }
  return reinterpret_cast<HSURF>(copy);
}

// Runs without the lock, so the brush must not be in the map: either never registered or already
// removed. Surfaces that were never created are null and skipped.
void Destroy(EngineBrush* brush) {
  for (void* block : brush->blocks) std::free(block);
  if (brush->pattern != nullptr) EngDeleteSurface(brush->pattern);
  if (brush->mask != nullptr) EngDeleteSurface(brush->mask);
  platform::DeleteXlateObj(brush->xlate);
}

BRUSHOBJ* Register(std::unique_ptr<EngineBrush> brush) {
  // The address is taken before the move. It stays valid because the record lives on the heap and
  // only its owner changes.
  BRUSHOBJ* pbo = &brush->bo;
  std::lock_guard lock(g_mutex);
  g_brushes[pbo] = std::move(brush);
  return pbo;
}

}  // namespace

namespace engine {

// Hands out pointers that still belong to the brush, so they are usable only until DeleteBrush. A
// solid brush has no pattern and gives false.
bool PatternOfBrush(BRUSHOBJ* pbo, BrushPattern* out) {
  HSURF pattern = nullptr;
  HSURF mask = nullptr;
  {
    std::lock_guard lock(g_mutex);
    EngineBrush* brush = FindLocked(pbo);
    if (brush == nullptr || brush->pattern == nullptr) return false;
    pattern = brush->pattern;
    mask = brush->mask;
    out->xlate = brush->xlate;
  }
  out->pattern = SurfaceObjectOf(pattern);
  out->mask = mask != nullptr ? SurfaceObjectOf(mask) : nullptr;
  return out->pattern != nullptr;
}

}  // namespace engine

// Called by a driver while it realizes the brush. The block is zero-filled and stays owned by the
// brush. A second call replaces the pending block, but only once the new allocation has succeeded.
PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
  std::lock_guard lock(g_mutex);
  EngineBrush* brush = FindLocked(pbo);
  if (brush == nullptr || cj == 0) return nullptr;
  void* block = std::calloc(1, cj);
  if (block == nullptr) return nullptr;
  if (brush->pending != nullptr) ForgetBlockLocked(brush, brush->pending);
  brush->blocks.push_back(block);
  brush->pending = block;
  return block;
}

// Returns the cached realization, or asks the target's driver to make one. The needed handles are
// copied under the lock, the driver runs without it, and the outcome is recorded under the lock
// again.
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
  if (pbo == nullptr) return nullptr;
  if (pbo->pvRbrush != nullptr) return pbo->pvRbrush;
  HSURF targetHandle = nullptr;
  engine::BrushPattern pattern;
  ULONG hatch = 0;
  {
    std::lock_guard lock(g_mutex);
    EngineBrush* brush = FindLocked(pbo);
    if (brush == nullptr || brush->pattern == nullptr) return nullptr;
    targetHandle = brush->target;
    hatch = brush->hatch;
  }
  if (!engine::PatternOfBrush(pbo, &pattern)) return nullptr;
  SURFOBJ* target = engine::SurfaceObjectOf(targetHandle);
  if (target == nullptr) return nullptr;
  auto realize = reinterpret_cast<PFN_DrvRealizeBrush>(
      engine::DriverFunction(target->hdev, INDEX_DrvRealizeBrush));
  if (realize == nullptr) return nullptr;
  BOOL realized = realize(pbo, target, pattern.pattern, pattern.mask, pattern.xlate, hatch);

  std::lock_guard lock(g_mutex);
  // Looked up again because the brush may have been deleted while the lock was released.
  EngineBrush* brush = FindLocked(pbo);
  if (brush == nullptr) return nullptr;
  if (realized) {
    // A driver may set pvRbrush itself; otherwise the block it allocated last becomes the
    // realization. On failure that block is freed, and pvRbrush is cleared first if it points
    // there.
    if (pbo->pvRbrush == nullptr) pbo->pvRbrush = brush->pending;
  } else {
    if (pbo->pvRbrush == brush->pending) pbo->pvRbrush = nullptr;
    if (brush->pending != nullptr) ForgetBlockLocked(brush, brush->pending);
  }
  brush->pending = nullptr;
  return pbo->pvRbrush;
}

namespace platform {

BRUSHOBJ* CreateSolidBrush(ULONG iSolidColor) {
  // This value marks a brush that needs realizing, as CreatePatternBrush sets it, so it cannot
  // serve as a solid colour.
  if (iSolidColor == BRUSH_REALIZE) return nullptr;
  auto brush = std::make_unique<EngineBrush>();
  brush->bo.iSolidColor = iSolidColor;
  return Register(std::move(brush));
}

BRUSHOBJ* CreatePatternBrush(HSURF target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo,
                             ULONG iHatch) {
  engine::BitmapView patternBits;
  if (!engine::BitmapOf(pattern, &patternBits) || engine::IsRleFormat(patternBits.format) ||
      patternBits.bpp == 0) {
    return nullptr;
  }
  engine::BitmapView maskBits;
  // The mask may be larger than the pattern but not smaller, since CopyBitmap reads the pattern's
  // width and height from it.
  if (mask != nullptr &&
      (!engine::BitmapOf(mask, &maskBits) || maskBits.format != BMF_1BPP ||
       maskBits.width < patternBits.width || maskBits.height < patternBits.height)) {
    return nullptr;
  }
  auto brush = std::make_unique<EngineBrush>();
  brush->bo.iSolidColor = BRUSH_REALIZE;
  brush->target = target;
  brush->hatch = iHatch;
  brush->pattern = CopyBitmap(patternBits, patternBits.width, patternBits.height);
  if (mask != nullptr) brush->mask = CopyBitmap(maskBits, patternBits.width, patternBits.height);
  brush->xlate = engine::CloneXlate(pxlo);
  // Any part that failed undoes the whole brush. An absent mask or xlate is not a failure, hence
  // the tests of the arguments.
  if (brush->pattern == nullptr || (mask != nullptr && brush->mask == nullptr) ||
      (pxlo != nullptr && brush->xlate == nullptr)) {
    Destroy(brush.get());
    return nullptr;
  }
  return Register(std::move(brush));
}

void DeleteBrush(BRUSHOBJ* pbo) {
  std::unique_ptr<EngineBrush> doomed;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_brushes.find(pbo);
    if (it == g_brushes.end()) return;
    // Taking the record out of the map under the lock means no later lookup finds it, and the
    // release can then run unlocked. An unknown or already deleted brush is ignored.
    doomed = std::move(it->second);
    g_brushes.erase(it);
  }
  Destroy(doomed.get());
}

}  // namespace platform
